// Input state of the current frame: keys that went down and text typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
  Space, Return, Backspace, Escape,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

std::optional<Key> keyFromName(std::string_view name);  // "Space", "Return", "a" or "A", ...
std::string_view keyName(Key k);

class Input {
 public:
  static bool keyDown(Key k);            // went down in this frame
  static const std::string& textInput(); // UTF-8 typed in this frame
};

}  // namespace engine
