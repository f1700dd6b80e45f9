/*
 * Converts between raw 8-bit RGBA rows and PNG bytes through libpng's png_image interface, and
 * saves encoded bytes to disk. writePng() has encodePng() build the whole PNG in memory before it
 * opens a file, so an image that cannot be encoded leaves the disk untouched. decodePng() works on
 * its own, from bytes in memory back to rows.
 */
#include "engine/sdl/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool encodePng(const std::uint8_t* rgba, int width, int height, int stride,
               std::vector<std::uint8_t>& out) {
  out.clear();
  // Keeps a row's byte count within int: the widest picture accepted, 4194304 pixels, has rows of
  // 16777216 bytes.
  if (!rgba || width <= 0 || height <= 0 || width > (1 << 24) / 4 || height > (1 << 24))
    return false;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (stride == 0) stride = static_cast<int>(rowBytes);
  if (static_cast<std::size_t>(stride) < rowBytes) return false;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, stride, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, stride, nullptr)) {
    png_image_free(&image);
    out.clear();
    return false;
  }
  // The second call stores in size what it really wrote, so the buffer is cut to that.
  out.resize(size);
  return true;
}

bool decodePng(const std::uint8_t* data, std::size_t size, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!data || !png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("not a readable PNG: ") + (data ? image.message : "no data");
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on the format, which is why that is set first: a 10x5 picture takes 10
  // * 4 * 5 = 200 bytes.
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = std::string("bad PNG data: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The caller's size and pixels change only here, after success.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba = std::move(pixels);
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
  // Closes the file even after a short write. fclose flushes buffered bytes, so a full disk may
  // show only in its result.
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
