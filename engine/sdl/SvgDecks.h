// Elements of SVG files drawn with librsvg, which is loaded the first time one is
// drawn (a machine without it draws none and says so once in the log). The last
// file read stays parsed, so the cards of one deck are drawn without reading it again.
#pragma once

#include <string>

typedef struct _cairo cairo_t;

namespace engine {

class SvgDecks {
 public:
  // Draws `element` (an id, without '#') of `file` into the rectangle, fitted and
  // centred. False when it was not drawn.
  static bool render(cairo_t* cr, const std::string& file, const std::string& element, double x,
                     double y, double w, double h);
  // Whether librsvg could be loaded (loads it when not yet tried).
  static bool available();
  // Forgets the parsed file (for tests and to free its memory).
  static void release();
};

}  // namespace engine
