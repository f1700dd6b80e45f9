// The fonts of the window back-end: DejaVu Sans and Sans Bold through SDL2_ttf, and
// for characters they lack (Chinese, Japanese, Korean, scripts DejaVu does not
// cover) a fallback font that fontconfig picks for the character. Every font is
// opened on first use, per pixel size, and kept in a small bounded set.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The main font at this pixel (em) size, or nullptr when the font files cannot be
  // opened (logged once). A handle stays valid while fewer than kMaxOpen other fonts
  // have been asked for since.
  TTF_Font* get(int pixelSize, bool bold);
  // The font to draw `c` with: the main font when it has the glyph, else the
  // fallback fontconfig finds for it (nullptr when none has it: the main font's box).
  TTF_Font* fallbackFor(char32_t c, int pixelSize, bool bold);
  // The file a character's fallback comes from ("" when the main font has it or
  // nothing does); for tests and diagnostics.
  std::string fallbackFile(char32_t c, bool bold);

  // A line cut into runs that one font each draws.
  struct Run {
    TTF_Font* font;
    std::string text;
  };
  std::vector<Run> runs(std::string_view line, int pixelSize, bool bold);
  // The width in pixels of a line drawn run by run.
  int measure(std::string_view line, int pixelSize, bool bold);

  // Closes the least recently used fonts beyond kMaxOpen.
  void trim();
  void clear();

  static constexpr std::size_t kMaxOpen = 12;

 private:
  struct Entry {
    int file;  // -1: the main font; else an index into files_
    int size;
    bool bold;
    TTF_Font* font;
  };
  struct FontFile {
    std::string path;
    long index;
  };
  bool init();
  TTF_Font* open(int file, int pixelSize, bool bold);
  int fallbackFileIndex(char32_t c, bool bold);  // -1: none

  std::list<Entry> open_;  // most recently used first
  bool initTried_ = false, initOk_ = false, failureLogged_ = false;
  std::string regular_, bold_;
  std::vector<FontFile> files_;
  // Per character and weight (bit 31): the fallback file, -1 for none.
  std::unordered_map<std::uint32_t, int> fallbackOf_;
  bool fontconfigTried_ = false, fontconfigOk_ = false;
};

}  // namespace engine
