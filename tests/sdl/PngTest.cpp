#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a PNG into its chunks, checking every length and checksum on the way.
std::vector<Chunk> readChunks(const Bytes& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<Chunk> out;
  EXPECT_GE(png.size(), 8u);
  EXPECT_TRUE(std::equal(kSignature, kSignature + 8, png.begin()));
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    std::uint32_t len = be32(png, at);
    EXPECT_LE(at + 12 + len, png.size());
    if (at + 12 + len > png.size()) break;
    uLong crc = crc32(0L, png.data() + at + 4, len + 4);
    EXPECT_EQ(crc, be32(png, at + 8 + len));
    out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                   Bytes(png.begin() + at + 8, png.begin() + at + 8 + len)});
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// Decodes an 8-bit RGBA, non-interlaced image that uses filters None and Sub only.
Bytes decode(const Bytes& png, int& width, int& height) {
  auto chunks = readChunks(png);
  Bytes packed;
  width = height = 0;
  for (auto& c : chunks) {
    if (c.type == "IHDR") {
      width = static_cast<int>(be32(c.data, 0));
      height = static_cast<int>(be32(c.data, 4));
      EXPECT_EQ(c.data[8], 8);   // bit depth
      EXPECT_EQ(c.data[9], 6);   // RGBA
      EXPECT_EQ(c.data[12], 0);  // not interlaced
    } else if (c.type == "IDAT") {
      packed.insert(packed.end(), c.data.begin(), c.data.end());
    }
  }
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks.back().type, "IEND");
  std::size_t row = static_cast<std::size_t>(width) * 4;
  Bytes raw((row + 1) * height);
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), packed.size()), Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  Bytes pixels;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line = raw.data() + (row + 1) * y;
    EXPECT_LE(line[0], 1);
    for (std::size_t i = 0; i < row; ++i) {
      std::uint8_t left = (line[0] == 1 && i >= 4) ? pixels[pixels.size() - 4] : 0;
      pixels.push_back(static_cast<std::uint8_t>(line[1 + i] + left));
    }
  }
  return pixels;
}

TEST(Png, TwoByTwoImageDecodesToTheSamePixels) {
  // Rows with padding after them: the stride must be honoured.
  const Bytes rgba = {255, 0, 0,   255, 0,   255, 0,   128, 9, 9,  // row 0 + 2 padding bytes
                      0,   0, 255, 0,   250, 251, 252, 253, 9, 9};
  Bytes png;
  ASSERT_TRUE(engine::encodePng(rgba.data(), 2, 2, 10, png));
  int w, h;
  Bytes pixels = decode(png, w, h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels, Bytes({255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 250, 251, 252, 253}));
}

TEST(Png, LargerImageRoundTrips) {
  const int w = 97, h = 31;
  Bytes rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
  Bytes png;
  ASSERT_TRUE(engine::encodePng(rgba.data(), w, h, 0, png));
  int dw, dh;
  EXPECT_EQ(decode(png, dw, dh), rgba);
}

TEST(Png, RefusesBadSizes) {
  Bytes rgba(16), png;
  EXPECT_FALSE(engine::encodePng(rgba.data(), 0, 2, 0, png));
  EXPECT_FALSE(engine::encodePng(rgba.data(), 2, -1, 0, png));
  EXPECT_FALSE(engine::encodePng(rgba.data(), 2, 2, 4, png));  // stride shorter than a row
  EXPECT_FALSE(engine::encodePng(nullptr, 2, 2, 0, png));
}

TEST(Png, WritesTheFileOrSaysWhyNot) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("png-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const Bytes rgba(2 * 2 * 4, 200);
  std::string error;
  fs::path file = dir / "shot.png";
  ASSERT_TRUE(engine::writePng(file.string(), rgba.data(), 2, 2, 0, error)) << error;
  std::ifstream in(file, std::ios::binary);
  Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes expected;
  engine::encodePng(rgba.data(), 2, 2, 0, expected);
  EXPECT_EQ(onDisk, expected);
  EXPECT_FALSE(fs::exists(dir / "shot.png.part"));

  error.clear();
  EXPECT_FALSE(
      engine::writePng((dir / "missing" / "shot.png").string(), rgba.data(), 2, 2, 0, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
