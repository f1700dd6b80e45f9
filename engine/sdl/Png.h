// A small PNG encoder for screenshots: 8-bit RGBA rows in, a PNG file or byte string out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba holds height rows of width * 4 bytes, top row first. stride is the byte
// distance between rows (0 means width * 4). Returns false only for bad sizes.
bool encodePng(const std::uint8_t* rgba, int width, int height, int stride,
               std::vector<std::uint8_t>& out);

// Encodes and writes to path; false with a reason when it cannot.
bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride,
              std::string& error);

}  // namespace engine
