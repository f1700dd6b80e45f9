// Reads a PNG file (the game's screenshots) into RGBA pixels, so tests can look at
// what was on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, rows top to bottom
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// False with a reason for a file that is not such a PNG.
bool readPng(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace e2e
