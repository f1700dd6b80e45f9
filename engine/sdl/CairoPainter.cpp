/*
 * Paints shapes, gradients and text through one Cairo context onto an in-memory surface, then
 * converts the pixels for use outside Cairo. Shape calls reject empty sizes, build a path, set the
 * source and fill, which also clears the path for the next call. Text is rendered by SDL_ttf line
 * by line and reaches the surface as a coverage mask. Cairo stores premultiplied colour, so the
 * export step divides the alpha out again and, on the same pass, finds out whether the picture is
 * opaque or of a single colour.
 */
#include "engine/sdl/CairoPainter.h"

#include <SDL_ttf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/SvgDecks.h"

namespace engine {

// Sizes below 1 become 1, so there is at least one pixel and exportArgb() can rely on out[0].
CairoPainter::CairoPainter(int width, int height, Fonts* fonts)
    : width_(std::max(1, width)), height_(std::max(1, height)), fonts_(fonts) {
  // A new image surface is transparent black.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
}

// The context holds its own reference to the surface, so both references taken in the constructor
// have to be dropped.
CairoPainter::~CairoPainter() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void CairoPainter::setColor(Color c) {
  cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void CairoPainter::clear(Color c) {
  cairo_save(cr_);
  // SOURCE replaces the pixels, alpha included; the default operator would blend a translucent
  // colour over what is there. The restore below brings the former operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setColor(c);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void CairoPainter::fillRect(float x, float y, float w, float h, Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  cairo_rectangle(cr_, x, y, w, h);
  setColor(c);
  cairo_fill(cr_);
}

void CairoPainter::roundedRectPath(float x, float y, float w, float h, float r) {
  // w and h must be positive, which the callers ensure, or the clamp's upper limit would fall
  // below its lower one. A radius of 30 on a 100 by 40 rectangle becomes 20, making both ends half
  // circles.
  r = std::clamp(r, 0.0f, std::min(w, h) / 2);
  if (r < 0.05f) {
    cairo_rectangle(cr_, x, y, w, h);
    return;
  }
  constexpr double kPi = std::numbers::pi;
  // Clockwise on screen, y pointing down.
  cairo_new_sub_path(cr_);
  // Cairo joins each arc to the end of the one before with a straight line, so the four corners
  // also produce the sides.
  cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr_);
}

void CairoPainter::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  roundedRectPath(x, y, w, h, radius);
  setColor(c);
  cairo_fill(cr_);
}

void CairoPainter::strokeRoundedRect(float x, float y, float w, float h, float radius,
                                     float thickness, Color c) {
  if (w <= 0 || h <= 0 || thickness <= 0 || c.a == 0) return;
  // The band between the outline grown and shrunk by half the thickness, corners
  // concentric; a rectangle thinner than the line is filled whole.
  float t = thickness / 2;
  // For x = 10, w = 20, radius 6 and thickness 4, the outer outline spans 8 to 32 with radius 8
  // and the inner one 12 to 28 with radius 4. A radius of 0 still rounds the outer corners by t,
  // while the inner ones stay square.
  roundedRectPath(x - t, y - t, w + 2 * t, h + 2 * t, radius + t);
  if (w > thickness && h > thickness) {
    float ix = x + t, iy = y + t, iw = w - 2 * t, ih = h - 2 * t;
    float r = std::clamp(std::max(0.0f, radius - t), 0.0f, std::min(iw, ih) / 2);
    // The inner outline counter-clockwise: a hole by the winding rule.
    constexpr double kPi = std::numbers::pi;
    // Both outlines belong to one path and are filled together. Inside the inner one the opposite
    // directions sum to a winding of 0, so it stays unpainted; turning either outline round would
    // fill the middle.
    cairo_new_sub_path(cr_);
    if (r < 0.05f) {
      cairo_move_to(cr_, ix, iy);
      cairo_line_to(cr_, ix, iy + ih);
      cairo_line_to(cr_, ix + iw, iy + ih);
      cairo_line_to(cr_, ix + iw, iy);
    } else {
      cairo_arc_negative(cr_, ix + r, iy + r, r, 1.5 * kPi, kPi);
      cairo_arc_negative(cr_, ix + r, iy + ih - r, r, kPi, kPi / 2);
      cairo_arc_negative(cr_, ix + iw - r, iy + ih - r, r, kPi / 2, 0);
      cairo_arc_negative(cr_, ix + iw - r, iy + r, r, 0, -kPi / 2);
    }
    cairo_close_path(cr_);
  }
  setColor(c);
  cairo_fill(cr_);
}

void CairoPainter::fillEllipse(float cx, float cy, float rx, float ry, Color c) {
  if (rx <= 0 || ry <= 0 || c.a == 0) return;
  // The saved state keeps the translation and scale away from later drawing, while the path itself
  // is not part of that state and survives the restore.
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr_);  // the path keeps the device coordinates it was made in
  setColor(c);
  cairo_fill(cr_);
}

void CairoPainter::fillPolygon(const std::vector<Vec2>& points, Color c) {
  if (points.size() < 3 || c.a == 0) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  setColor(c);
  cairo_fill(cr_);  // non-zero winding, Cairo's default
}

namespace {

void addStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

}  // namespace

void CairoPainter::verticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
  if (w <= 0 || h <= 0) return;
  // The axis is vertical, so only y decides the colour and the x coordinates of its ends may be 0.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  addStop(g, 0, top);
  addStop(g, 1, bottom);
  cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_set_source(cr_, g);
  cairo_fill(cr_);
  // The context keeps its own reference while the pattern is its source, so only the local one is
  // released here.
  cairo_pattern_destroy(g);
}

void CairoPainter::radialGradient(float x, float y, float w, float h, float cx, float cy, float rx,
                                  float ry, Color inner, Color outer) {
  if (w <= 0 || h <= 0) return;
  // An ellipse without extent would mean dividing by zero below; the rectangle then runs from
  // inner at the top to outer at the bottom.
  if (rx <= 0 || ry <= 0) return verticalGradient(x, y, w, h, inner, outer);
  // A unit circle in the pattern's space, stretched to the ellipse.
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  addStop(g, 0, inner);
  addStop(g, 1, outer);
  cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
  cairo_matrix_t m;
  // A pattern matrix maps drawing coordinates to pattern ones, hence the inverse scale. The
  // translation added second is applied first, giving ((x - cx) / rx, (y - cy) / ry): with cx = 50
  // and rx = 20, the point x = 60 on the centre line lands at 0.5, halfway between the colours.
  // Beyond 1 the padding continues outer.
  cairo_matrix_init_scale(&m, 1.0 / rx, 1.0 / ry);
  cairo_matrix_translate(&m, -cx, -cy);
  cairo_pattern_set_matrix(g, &m);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_set_source(cr_, g);
  cairo_fill(cr_);
  cairo_pattern_destroy(g);
}

void CairoPainter::text(std::string_view utf8, float x, float y, float pixelSize, Color c,
                        TextAlign align, bool bold, bool upsideDown) {
  if (!fonts_ || c.a == 0 || utf8.empty() || pixelSize < 1) return;
  TTF_Font* font = fonts_->get(static_cast<int>(std::lround(pixelSize)), bold);
  if (!font) return;
  int lineSkip = TTF_FontLineSkip(font);
  std::size_t pos = 0;
  // Empty lines are skipped but still counted: in "A\n\nB" with a line skip of 30, B is drawn 60
  // below A. When no newline is left, pos becomes size + 1 and ends the loop.
  for (int line = 0; pos <= utf8.size(); ++line) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string s(utf8.substr(pos, end - pos));
    pos = end + 1;
    if (s.empty()) continue;
    // Rendered in white because only the alpha channel is read below; the wanted colour comes in
    // as Cairo's source.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) continue;
    SDL_Surface* argb = surf;
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888)
      argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      int w = argb->w, h = argb->h;
      // The glyphs' coverage as a mask, painted through in the text's colour.
      cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
      if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(mask);
        unsigned char* data = cairo_image_surface_get_data(mask);
        int stride = cairo_image_surface_get_stride(mask);
        // Copied row by row, since the two surfaces pad their rows independently: pitch and stride
        // are in bytes and need not match the width.
        for (int j = 0; j < h; ++j) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(
              static_cast<const std::uint8_t*>(argb->pixels) + j * argb->pitch);
          for (int i = 0; i < w; ++i)
            data[j * stride + i] = static_cast<unsigned char>(row[i] >> 24);
        }
        cairo_surface_mark_dirty(mask);
        // x is the left edge, middle or right edge of each line according to align, worked out per
        // line from its own width.
        float bx = x - (align == TextAlign::Center ? w / 2.0f : align == TextAlign::Right ? w : 0);
        float by = y + line * lineSkip;
        cairo_save(cr_);
        setColor(c);
        if (upsideDown) {
          // Turned half a turn about (x, y), on whole pixels so it stays as sharp.
          cairo_translate(cr_, std::lround(2 * x - bx - w) + w, std::lround(2 * y - by - h) + h);
          // Both axes are mirrored, so the mask extends left and up from the origin, which is why
          // the origin was put at the turned box's far corner. Left-aligned text 40 wide at x =
          // 100 covers 60 to 100, and further lines go upwards.
          cairo_scale(cr_, -1, -1);
        } else {
          cairo_translate(cr_, std::lround(bx), std::lround(by));
        }
        cairo_mask_surface(cr_, mask, 0, 0);
        cairo_restore(cr_);
      }
      cairo_surface_destroy(mask);
      // Without a conversion argb is surf itself, which must be freed only once, below.
      if (argb != surf) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surf);
  }
}

bool CairoPainter::svgElement(const std::string& file, const std::string& element, float x, float y,
                              float w, float h) {
  return SvgDecks::render(cr_, file, element, x, y, w, h);
}

void CairoPainter::exportArgb(std::vector<std::uint32_t>& out, bool& opaque, bool& uniform) const {
  // Pending drawing has to reach the memory before the pixels are read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  out.resize(static_cast<std::size_t>(width_) * height_);
  opaque = true;
  uniform = true;
  for (int y = 0; y < height_; ++y) {
    // Cairo's ARGB32: premultiplied, one native-endian word per pixel.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      std::uint32_t p = row[x];
      unsigned a = p >> 24;
      std::uint32_t v = 0;
      if (a == 255) {
        v = p;
      } else if (a) {
        // Undoes the premultiplication, rounded to nearest: a stored red of 64 at alpha 128 gives
        // (64 * 255 + 64) / 128 = 128. A pixel with alpha 0 stays all zero, as its colour cannot
        // be recovered.
        unsigned r = std::min(255u, (((p >> 16) & 255u) * 255u + a / 2) / a);
        unsigned g = std::min(255u, (((p >> 8) & 255u) * 255u + a / 2) / a);
        unsigned b = std::min(255u, ((p & 255u) * 255u + a / 2) / a);
        v = (a << 24) | (r << 16) | (g << 8) | b;
      }
      dst[x] = v;
      if (a != 255) opaque = false;
      // The first pixel is written just above before it is compared with itself, so out[0] is
      // valid from the first step. The comparison uses converted values.
      if (v != out[0]) uniform = false;
    }
  }
}

void CairoPainter::exportRgba(std::vector<std::uint8_t>& out) const {
  std::vector<std::uint32_t> argb;
  bool opaque, uniform;
  exportArgb(argb, opaque, uniform);
  out.resize(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    // Shifts rather than a memory copy make the byte order independent of the machine: 0x80FF4000
    // becomes FF, 40, 00, 80.
    out[i * 4] = static_cast<std::uint8_t>(argb[i] >> 16);
    out[i * 4 + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    out[i * 4 + 2] = static_cast<std::uint8_t>(argb[i]);
    out[i * 4 + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
  }
}

}  // namespace engine
