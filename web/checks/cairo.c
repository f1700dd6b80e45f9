// Cairo's image surface: a filled rectangle, an antialiased circle's edge, a gradient.
#include <cairo.h>
#include <stdint.h>
#include <stdio.h>

// Paints a rectangle, a circle and a fading strip on one 32 by 32 surface, then compares single
// pixels read straight from its memory. The reads go through the stride, as rows may be padded,
// and need the surface flushed first and still alive. A mismatch prints the values and returns 1.
static uint32_t at(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return *(const uint32_t*)(data + y * cairo_image_surface_get_stride(s) + x * 4);
}

int main(void) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 8, 32);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  // The circle spans x from 12.5 to 27.5, so it covers about half of pixel 27 in row 16, whose
  // alpha must lie strictly between 0 and 0xff.
  cairo_arc(cr, 20, 16, 7.5, 0, 6.2831853);
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 32, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 1, 0, 1);
  // Alpha falls to 0 at x = 32: the centre of column 31 is at 31.5, giving about 4 of 255, under
  // the limit 0x10.
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 1, 0, 0);
  cairo_rectangle(cr, 0, 30, 32, 2);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_surface_flush(s);
  int status = cairo_status(cr);
  uint32_t inside = at(s, 3, 3), centre = at(s, 20, 16), outside = at(s, 30, 2);
  uint32_t edge = at(s, 27, 16) >> 24, left = at(s, 0, 31) >> 24, right = at(s, 31, 31) >> 24;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS || inside != 0xff0000ffu || centre != 0xffff0000u ||
      outside != 0 || edge == 0 || edge == 0xff || left < 0xf0 || right > 0x10) {
    printf(
        "cairo: status %d, rectangle 0x%08x, circle 0x%08x, outside 0x%08x, edge alpha %u, "
        "gradient alpha %u to %u\n",
        status, (unsigned)inside, (unsigned)centre, (unsigned)outside, (unsigned)edge,
        (unsigned)left, (unsigned)right);
    return 1;
  }
  printf("cairo %s: image surface paints\n", cairo_version_string());
  return 0;
}
