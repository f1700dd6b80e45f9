/*
 * Checks that PNG encoding and decoding in memory undo each other, that both turn down bad input,
 * and that a file on disk holds exactly the encoder's bytes. Pixels are RGBA, four bytes each, and
 * come back without row padding. The tests share no state; each encodes its own image, and
 * decoding goes through one helper when success is expected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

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

// Zeroes the sizes first, so a failed decode leaves defined values for the caller to compare. The
// check is an EXPECT because ASSERT cannot be used in a function that returns a value.
Bytes decode(const Bytes& png, int& width, int& height) {
  Bytes pixels;
  std::string error;
  width = height = 0;
  EXPECT_TRUE(engine::decodePng(png.data(), png.size(), width, height, pixels, error)) << error;
  return pixels;
}

TEST(Png, TwoByTwoImageDecodesToTheSamePixels) {
  // Rows with padding after them: the stride must be honoured.
  const Bytes rgba = {255, 0, 0,   255, 0,   255, 0,   128, 9, 9,  // row 0 + 2 padding bytes
                      0,   0, 255, 0,   250, 251, 252, 253, 9, 9};
  Bytes png;
  // Stride 10 is 2 pixels * 4 bytes + 2 of padding, so row 1 starts at byte 10; the 9s must not
  // reach the decoded 16 bytes.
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
  // Stride 0 stands for tightly packed rows, here 97 * 4 = 388 bytes.
  ASSERT_TRUE(engine::encodePng(rgba.data(), w, h, 0, png));
  int dw, dh;
  EXPECT_EQ(decode(png, dw, dh), rgba);
}

TEST(Png, RefusesBadSizes) {
  // 16 bytes exactly hold 2 x 2 pixels, so each call below has one bad argument.
  Bytes rgba(16), png;
  EXPECT_FALSE(engine::encodePng(rgba.data(), 0, 2, 0, png));
  EXPECT_FALSE(engine::encodePng(rgba.data(), 2, -1, 0, png));
  EXPECT_FALSE(engine::encodePng(rgba.data(), 2, 2, 4, png));  // stride shorter than a row
  EXPECT_FALSE(engine::encodePng(nullptr, 2, 2, 0, png));
}

TEST(Png, DecodingRefusesWhatIsNotAWholePng) {
  const Bytes rgba(3 * 3 * 4, 77);
  Bytes png;
  ASSERT_TRUE(engine::encodePng(rgba.data(), 3, 3, 0, png));
  // A byte of the image data changed: its checksum fails.
  const std::string text(png.begin(), png.end());
  const std::size_t idat = text.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  Bytes flipped = png;
  // The chunk's data follows the four letters of its type, so +6 is the third data byte, just past
  // the two-byte zlib header.
  flipped[idat + 6] ^= 0xFF;
  // Empty input, the bare 8-byte signature, a file cut short before its end chunk, the altered
  // byte, and no PNG at all.
  const Bytes cases[] = {{},
                         Bytes(png.begin(), png.begin() + 8),
                         Bytes(png.begin(), png.end() - 20),
                         flipped,
                         Bytes(100, 'x')};
  for (const Bytes& bad : cases) {
    int w, h;
    Bytes pixels;
    std::string error;
    EXPECT_FALSE(engine::decodePng(bad.data(), bad.size(), w, h, pixels, error)) << bad.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(Png, WritesTheFileOrSaysWhyNot) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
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

  // Emptied so that the text checked below can only come from the failing call.
  error.clear();
  EXPECT_FALSE(
      engine::writePng((dir / "missing" / "shot.png").string(), rgba.data(), 2, 2, 0, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
