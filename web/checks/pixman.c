// pixman composites: a half-transparent red over opaque blue gives the premultiplied blend.
#include <pixman.h>
#include <stdint.h>
#include <stdio.h>

int main(void) {
  uint32_t pixels[4 * 4];
  for (int i = 0; i < 16; ++i) pixels[i] = 0xff0000ffu;
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, 4, 4, pixels, 4 * 4);
  pixman_color_t red = {0x8000, 0, 0, 0x8000};  // premultiplied: half red, half opaque
  pixman_image_t* fill = pixman_image_create_solid_fill(&red);
  if (!dest || !fill) return 1;
  pixman_image_composite32(PIXMAN_OP_OVER, fill, NULL, dest, 0, 0, 0, 0, 0, 0, 2, 4);
  pixman_image_unref(fill);
  pixman_image_unref(dest);
  // Over: red 0x80 + blue 0xff * (1 - 0x80/0xff) = 0x7f.
  if (pixels[0] != 0xff80007fu) {
    printf("pixman: blended pixel 0x%08x, expected 0xff80007f\n", (unsigned)pixels[0]);
    return 1;
  }
  if (pixels[3] != 0xff0000ffu) {
    printf("pixman: pixel outside the fill changed: 0x%08x\n", (unsigned)pixels[3]);
    return 1;
  }
  printf("pixman %s: over composites\n", pixman_version_string());
  return 0;
}
