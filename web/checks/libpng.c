// libpng: a small RGBA image written as PNG into memory reads back pixel for pixel.
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Writes a 3 by 2 image to memory with libpng's simplified API, checks the signature and reads it
// back into a second buffer. The codes 1 to 7 tell which step failed.
int main(void) {
  enum { W = 3, H = 2 };
  unsigned char pixels[W * H * 4];
  // Multiplying by 37 gives 24 different bytes (7 * 37 = 259 is stored as 3), so swapped channels
  // or pixels would show.
  for (int i = 0; i < W * H * 4; ++i) pixels[i] = (unsigned char)(i * 37);
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = W;
  image.height = H;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer this only computes the size to allocate; the second call writes.
  if (!png_image_write_to_memory(&image, NULL, &size, 0, pixels, 0, NULL)) return 1;
  void* file = malloc(size);
  if (!png_image_write_to_memory(&image, file, &size, 0, pixels, 0, NULL)) return 2;
  if (memcmp(file, "\x89PNG\r\n\x1a\n", 8) != 0) return 3;

  png_image back;
  memset(&back, 0, sizeof back);
  back.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&back, file, size)) return 4;
  // Set after the header is read, which fills in the file's own format, and before the pixels are
  // converted.
  back.format = PNG_FORMAT_RGBA;
  unsigned char read[W * H * 4];
  if (back.width != W || back.height != H || PNG_IMAGE_SIZE(back) != sizeof read) return 5;
  if (!png_image_finish_read(&back, NULL, read, 0, NULL)) return 6;
  if (memcmp(read, pixels, sizeof read) != 0) return 7;
  printf("libpng %s: %dx%d image in %zu bytes read back\n", png_get_libpng_ver(NULL), W, H,
         (size_t)size);
  free(file);
  return 0;
}
