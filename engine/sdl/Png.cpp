#include "engine/sdl/Png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
           std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  // The checksum covers the type and the data, not the length.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool encodePng(const std::uint8_t* rgba, int width, int height, int stride,
               std::vector<std::uint8_t>& out) {
  out.clear();
  if (!rgba || width <= 0 || height <= 0 || width > (1 << 24) / 4 || height > (1 << 24))
    return false;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (stride == 0) stride = static_cast<int>(rowBytes);
  if (static_cast<std::size_t>(stride) < rowBytes) return false;

  // Each row gets filter type 1 (difference to the pixel on the left): screenshots
  // are mostly flat colour, which this makes compress several times better.
  std::vector<std::uint8_t> raw((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * stride;
    std::uint8_t* dst = raw.data() + (rowBytes + 1) * y;
    dst[0] = 1;
    for (std::size_t i = 0; i < rowBytes; ++i)
      dst[1 + i] = static_cast<std::uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;

  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), signature, signature + 8);
  std::uint8_t header[13];
  std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  header[8] = 8;   // bits per channel
  header[9] = 6;   // colour type: RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  chunk(out, "IHDR", header, sizeof header);
  chunk(out, "IDAT", packed.data(), packedSize);
  chunk(out, "IEND", nullptr, 0);
  return true;
}

bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride,
              std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!encodePng(rgba, width, height, stride, bytes)) {
    error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " image";
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int savedErrno = errno;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = "cannot write " + path + ": " + std::strerror(savedErrno ? savedErrno : errno);
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
