#include "engine/Input.h"

#include <array>
#include <cctype>

#include "engine/Engine.h"

namespace engine {

namespace {

// The keys before the letters, in the enum's order.
constexpr std::array<std::string_view, 9> kSpecialNames = {
    "Space", "Return", "Backspace", "Escape", "Tab", "Left", "Right", "Up", "Down"};
static_assert(static_cast<std::size_t>(Key::A) == kSpecialNames.size());

constexpr std::string_view kShiftPrefix = "Shift+";

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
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
  return {};
}

std::optional<KeyPress> keyPressFromName(std::string_view name) {
  bool shift = false;
  if (name.size() > kShiftPrefix.size() &&
      equalsIgnoreCase(name.substr(0, kShiftPrefix.size()), kShiftPrefix)) {
    shift = true;
    name.remove_prefix(kShiftPrefix.size());
  }
  auto key = keyFromName(name);
  if (!key) return std::nullopt;
  return KeyPress{*key, shift};
}

std::string keyPressName(KeyPress press) {
  std::string name(keyName(press.key));
  return press.shift ? std::string(kShiftPrefix) + name : name;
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
  static const std::string empty;
  Engine* e = Engine::instanceOrNull();
  return e ? e->textInput() : empty;
}

}  // namespace engine
