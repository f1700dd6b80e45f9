// PNG files for screenshots, through libpng: 8-bit RGBA rows in, a PNG file or byte
// string out; and back (tests look at what was on screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba holds height rows of width * 4 bytes, top row first. stride is the byte
// distance between rows (0 means width * 4). Returns false for bad sizes, or when
// libpng cannot encode the image.
bool encodePng(const std::uint8_t* rgba, int width, int height, int stride,
               std::vector<std::uint8_t>& out);

// Encodes and writes to path; false with a reason when it cannot.
bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride,
              std::string& error);

// Any PNG as 8-bit RGBA rows, top row first, width * 4 bytes each; false with a
// reason for bytes that are not a PNG libpng can read.
bool decodePng(const std::uint8_t* data, std::size_t size, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
