#include "e2e/PngReader.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

int paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool readPng(const std::string& path, RgbaImage& out, std::string& error) {
  std::vector<std::uint8_t> file;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
  } else {
    error = "cannot open " + path;
    return false;
  }
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> compressed;
  for (std::size_t pos = 8; pos + 12 <= file.size();) {
    std::uint32_t length = be32(&file[pos]);
    if (length > file.size() - pos - 12) {
      error = "truncated chunk";
      return false;
    }
    std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    const std::uint8_t* data = &file[pos + 8];
    if (type == "IHDR" && length >= 13) {
      width = static_cast<int>(be32(data));
      height = static_cast<int>(be32(data + 4));
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
        error = "only 8-bit RGB or RGBA without interlacing is read";
        return false;
      }
      channels = data[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    pos += 12 + length;
  }
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000 || channels == 0) {
    error = "no usable IHDR";
    return false;
  }
  std::size_t stride = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK ||
      rawSize != raw.size()) {
    error = "bad image data";
    return false;
  }
  std::vector<std::uint8_t> img(stride * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* src = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = &img[y * stride];
    const std::uint8_t* prev = y > 0 ? &img[(y - 1) * stride] : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      int b = prev ? prev[i] : 0;
      int c = prev && i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      int v = src[i];
      switch (filter) {
        case 0:
          break;
        case 1:
          v += a;
          break;
        case 2:
          v += b;
          break;
        case 3:
          v += (a + b) / 2;
          break;
        case 4:
          v += paeth(a, b, c);
          break;
        default:
          error = "bad filter";
          return false;
      }
      row[i] = static_cast<std::uint8_t>(v);
    }
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
    for (int k = 0; k < 3; ++k) out.pixels[p * 4 + k] = img[p * channels + k];
    out.pixels[p * 4 + 3] = channels == 4 ? img[p * channels + 3] : 255;
  }
  return true;
}

}  // namespace e2e
