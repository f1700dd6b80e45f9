/*
 * Loads the whole file into memory and passes its bytes to the engine's PNG decoder, which fills
 * in the size, the pixels and any error.
 */
#include "e2e/PngReader.h"

#include <fstream>
#include <iterator>

#include "engine/sdl/Png.h"

namespace e2e {

bool readPng(const std::string& path, RgbaImage& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  return engine::decodePng(file.data(), file.size(), out.width, out.height, out.pixels, error);
}

}  // namespace e2e
