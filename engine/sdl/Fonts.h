// The fonts of the window back-end: DejaVu Sans and Sans Bold through SDL2_ttf, and
// for characters they lack (Chinese, Japanese, Korean, scripts DejaVu does not
// cover) a fallback font that fontconfig picks for the character. Each font file is
// opened once, on first use, and kept open; asking for another pixel size resizes it
// (one FreeType face and one shaping font per file instead of one per size).
// A line holding right-to-left text (Arabic, Hebrew) is put in display order with
// ICU's bidirectional algorithm, and every run is shaped in its own script.
#pragma once

#include <cstdint>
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

  // A handle handed out is set to the pixel size it was asked at until the font is
  // next asked for at another size (by any caller, through any of these calls): use
  // it at once, and ask again rather than keep it.

  // The main font at this pixel (em) size, or nullptr when the font files cannot be
  // opened (logged once).
  TTF_Font* get(int pixelSize, bool bold);
  // The font to draw `c` with: the main font when it has the glyph, else the
  // fallback fontconfig finds for it (nullptr when none has it: the main font's box).
  TTF_Font* fallbackFor(char32_t c, int pixelSize, bool bold);
  // The file a character's fallback comes from ("" when the main font has it or
  // nothing does); for tests and diagnostics. Resizes no font.
  std::string fallbackFile(char32_t c, bool bold);

  // A line cut into runs that one font each draws, every font set to pixelSize, in
  // display order from left to right. A right-to-left run's text is in reading
  // order; it is shaped right to left, so its glyphs come out in display order.
  struct Run {
    TTF_Font* font;
    std::string text;
    bool rightToLeft = false;
    char script[5] = "Zzzz";  // ISO 15924 code of the run's script (Zzzz: none)
  };
  std::vector<Run> runs(std::string_view line, int pixelSize, bool bold);
  // Sets a run's font to the run's direction and script while it lives, and back
  // to left to right with no script (SDL_ttf's default) after: measure and draw a
  // run inside one of these.
  class Shaping {
   public:
    explicit Shaping(const Run& run);
    ~Shaping();
    Shaping(const Shaping&) = delete;
    Shaping& operator=(const Shaping&) = delete;

   private:
    TTF_Font* font_;
  };
  // The width in pixels of a line drawn run by run. Widths are remembered (up to
  // kMaxWidths lines): shrink-to-fit and the caret measure the same lines at the same
  // sizes every frame, and a font resized in between has lost its glyphs' metrics.
  int measure(std::string_view line, int pixelSize, bool bold);
  static constexpr std::size_t kMaxWidths = 512;
  // Where a caret before byte `byte` of the line shows, in pixels from the line's
  // left end: the width of what comes before it, or, inside right-to-left text,
  // measured from its run's right end.
  int caretX(std::string_view line, std::size_t byte, int pixelSize, bool bold);

  // Changes when fallback fonts have arrived that were not there before (the browser
  // fetches them when first needed): what was drawn before may show boxes in their
  // place. Always 0 where every font is at hand.
  unsigned generation() const;

  // Closes every font; they open again when next asked for.
  void clear();
  // How many fonts are open now; for tests and diagnostics.
  std::size_t openCount() const;

 private:
  // One open font file and the pixel size it is set to.
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;  // could not be opened: not tried again
  };
  struct FontFile {
    std::string path;
    long index;
    Face face;
  };
  bool init();
  // The font of main weight `bold` (file -1) or of files_[file], opened at pixelSize
  // when not yet open.
  TTF_Font* opened(int file, bool bold, int pixelSize);
  // The same, set to pixelSize.
  TTF_Font* sized(int file, bool bold, int pixelSize);
  int fallbackFileIndex(char32_t c, bool bold);  // -1: none
  // Appends the runs of one stretch, cut where the font changes, in display order.
  void appendRuns(std::string_view text, bool rightToLeft, int pixelSize, bool bold,
                  std::vector<Run>& out);

  Face main_[2];  // regular, bold
  bool initTried_ = false, initOk_ = false, failureLogged_ = false;
  std::string regular_, bold_;
  std::vector<FontFile> files_;
  // Per character and weight (bit 31): the fallback file, -1 for none.
  std::unordered_map<std::uint32_t, int> fallbackOf_;
  // Keyed by the pixel size, the weight ('b' or 'r') and the line.
  std::unordered_map<std::string, int> widths_;
  unsigned widthsGeneration_ = 0;
#ifndef __EMSCRIPTEN__
  bool fontconfigTried_ = false, fontconfigOk_ = false;
#endif
};

}  // namespace engine
