// Input state of the current frame: keys that went down and text typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
  Space, Return, Backspace, Escape, Tab, Left, Right, Up, Down,
  Delete, Home, End, PageUp, PageDown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};
// clang-format on

// A key going down, with whether Shift and Control (Command on a Mac) were held.
struct KeyPress {
  Key key = Key::Space;
  bool shift = false;
  bool ctrl = false;
  bool operator==(const KeyPress&) const = default;
};

std::optional<Key> keyFromName(std::string_view name);  // "Space", "Return", "a" or "A", ...
std::string_view keyName(Key k);
// A key name with optional "Ctrl+" and "Shift+" in front ("Shift+Tab", "Ctrl+V"), any
// case and order; written back as "Ctrl+Shift+KEY".
std::optional<KeyPress> keyPressFromName(std::string_view name);
std::string keyPressName(KeyPress press);

class Input {
 public:
  static bool keyDown(Key k);             // went down in this frame, Shift or not
  static bool keyDownWithShift(Key k);    // went down in this frame while Shift was held
  static const std::string& textInput();  // UTF-8 typed in this frame
};

}  // namespace engine
