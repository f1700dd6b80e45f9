// The browser build's fallback fonts: the fonts for characters the game's own font
// lacks are not part of the first download; they are served beside the page, listed
// with the characters they have in a table preloaded with it (web/fallback-fonts.py),
// and each is fetched the first time a text needs it.
#pragma once

#include <string>

namespace platform::web {

enum class FontState {
  None,     // no listed font has the character (or its font could not be fetched)
  Loading,  // its font is being fetched: ask again once fallbackFontsArrived() changes
  Ready,    // in `path`
};

// The font for character `c` in the weight asked (or the other, when only that one
// has it); starts fetching it when it is not here yet.
FontState fallbackFont(char32_t c, bool bold, std::string& path);
// Counts the fonts fetched (and the fetches that failed) so far: the texts measured
// and drawn before it last changed may hold boxes that can now be drawn.
unsigned fallbackFontsArrived();
// Reads the table from `file` instead of the page's (tests).
void setFallbackFontTable(const std::string& file);

}  // namespace platform::web
