/*
 * Turns keys into names and back, and answers questions about the current frame by asking the
 * engine. Names come from a table indexed by the enum's value and from arithmetic on the letters,
 * so both directions depend on the order of Key. The functions for key presses strip or add the
 * modifier prefixes around the single-key ones. Without an engine, no key is down and the text is
 * empty.
 */
#include "engine/Input.h"

#include <array>
#include <cctype>

#include "engine/Engine.h"

namespace engine {

namespace {

// The keys before the letters, in the enum's order.
constexpr std::array<std::string_view, 14> kSpecialNames = {
    "Space", "Return", "Backspace", "Escape", "Tab", "Left",   "Right",
    "Up",    "Down",   "Delete",    "Home",   "End", "PageUp", "PageDown"};
// Stops the build when a key is added before A without a name. Only the count is compared, so the
// order must be kept by hand.
static_assert(static_cast<std::size_t>(Key::A) == kSpecialNames.size());

constexpr std::string_view kShiftPrefix = "Shift+";
constexpr std::string_view kCtrlPrefix = "Ctrl+";

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because std::tolower is undefined for negative values, which bytes
  // outside ASCII can give where char is signed.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kSpecialNames.size(); ++i)
    if (equalsIgnoreCase(name, kSpecialNames[i])) return static_cast<Key>(i);
  if (equalsIgnoreCase(name, "Enter")) return Key::Return;
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
    // "c" gives 2, and Key::A + 2 is Key::C.
    int letter = std::toupper(static_cast<unsigned char>(name[0])) - 'A';
    return static_cast<Key>(static_cast<int>(Key::A) + letter);
  }
  return std::nullopt;
}

std::string_view keyName(Key k) {
  static const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int i = static_cast<int>(k);
  if (i >= 0 && i < static_cast<int>(kSpecialNames.size())) return kSpecialNames[i];
  int letter = i - static_cast<int>(Key::A);
  if (letter >= 0 && letter < 26) return letters.substr(static_cast<std::size_t>(letter), 1);
  // Key::Count and values outside the enum have an empty name.
  return {};
}

std::optional<KeyPress> keyPressFromName(std::string_view name) {
  bool shift = false, ctrl = false;
  auto takePrefix = [&name](std::string_view prefix, bool& flag) {
    // A prefix is taken once and only with something after it: "Shift+Shift+A" leaves "Shift+A",
    // which names no key, so the whole name is refused.
    if (flag || name.size() <= prefix.size() ||
        !equalsIgnoreCase(name.substr(0, prefix.size()), prefix))
      return false;
    flag = true;
    name.remove_prefix(prefix.size());
    return true;
  };
  while (takePrefix(kShiftPrefix, shift) || takePrefix(kCtrlPrefix, ctrl)) {
  }
  auto key = keyFromName(name);
  if (!key) return std::nullopt;
  return KeyPress{*key, shift, ctrl};
}

std::string keyPressName(KeyPress press) {
  std::string name;
  if (press.ctrl) name += kCtrlPrefix;
  if (press.shift) name += kShiftPrefix;
  name += keyName(press.key);
  return name;
}

bool Input::keyDown(Key k) {
  Engine* e = Engine::instanceOrNull();
  return e && e->keyDown(k);
}

bool Input::keyDownWithShift(Key k) {
  Engine* e = Engine::instanceOrNull();
  return e && e->keyDownWithShift(k);
}

const std::string& Input::textInput() {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string empty;
  Engine* e = Engine::instanceOrNull();
  return e ? e->textInput() : empty;
}

}  // namespace engine
