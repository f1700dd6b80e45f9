/*
 * Windowless defaults: text width is estimated from the character count, and a resize just stores
 * the size that viewSize returns.
 */
#include "engine/Backend.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace engine {

float Backend::measureText(std::string_view utf8, float fontSize) {
  return static_cast<float>(utf8::length(utf8)) * fontSize / 2;
}

float Backend::caretOffset(std::string_view utf8, std::size_t byte, float fontSize) {
  // A byte past the end measures the whole line.
  return measureText(utf8.substr(0, std::min(byte, utf8.size())), fontSize);
}

bool Backend::resizeWindow(int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "a window needs a width and a height of at least 1";
    return false;
  }
  view_ = {width, height};
  return true;
}

}  // namespace engine
