// The window back-end: an SDL2 window showing the portrait canvas letterboxed,
// mouse, touch and keyboard input, painted sprites and text, and screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/Backend.h"

namespace engine {

struct WindowOptions {
  int width = 540;
  int height = 864;
  std::string title = "Ten Slots";
};

// Opens the window. Returns nullptr and sets *error (when given) when there is no
// display or SDL fails.
std::unique_ptr<Backend> createSdlBackend(const WindowOptions& options, std::string* error);

}  // namespace engine
