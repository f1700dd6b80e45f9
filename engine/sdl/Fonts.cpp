/*
 * Chooses a font for each character of a line, cuts the line into runs that one font can draw, and
 * measures text and caret positions from those runs. A line goes through displayStretches for
 * direction, then appendRuns asks fallbackFor about each character, which tries the main font
 * before looking up a fallback file. Fonts open on first use, one handle per file and weight, and
 * are resized in place. A font pointer, alone or in a run, therefore has the size last asked for,
 * and is good only until clear().
 */
#include "engine/sdl/Fonts.h"

#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include "platform/web/FallbackFonts.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/TextDirection.h"
#include "engine/Utf8.h"
#include "platform/Log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
const char* kDefaultDir = "/fonts";  // preloaded with the page
#else
const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
#endif

}  // namespace

// Sets the run's direction and script on its font for as long as this object lives. The font is
// shared by other runs, so two of these must not overlap on one font: the first to end would reset
// the other's settings.
Fonts::Shaping::Shaping(const Run& run) : font_(run.font) {
  if (!font_) return;
  TTF_SetFontDirection(font_, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font_, run.script);
}

// Puts back left to right and "Zzzz", the ISO 15924 code for an unknown script, so that later
// users of the shared font do not inherit this run's settings.
Fonts::Shaping::~Shaping() {
  if (!font_) return;
  TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font_, "Zzzz");
}

Fonts::Fonts() {
  // TENSLOTS_FONT_DIR lets a packaged build point at its own copy of the fonts.
  const char* dir = std::getenv("TENSLOTS_FONT_DIR");
  // A variable that is set but empty counts as unset; otherwise the paths would start at the root
  // directory.
  std::string base = (dir && *dir) ? dir : kDefaultDir;
  regular_ = base + "/DejaVuSans.ttf";
  bold_ = base + "/DejaVuSans-Bold.ttf";
}

Fonts::~Fonts() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  clear();
  if (initOk_) TTF_Quit();
}

bool Fonts::init() {
  // Tried once, on the first font opened; a failure is remembered and logged a single time.
  if (!initTried_) {
    initTried_ = true;
    initOk_ = TTF_Init() == 0;
    if (!initOk_) platform::logLine(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError());
  }
  return initOk_;
}

// Closes the handles but keeps the entries of files_, because fallbackOf_ stores indices into it.
// Resetting a face also forgets a failed opening, so the file is tried again on next use.
void Fonts::clear() {
  auto close = [](Face& f) {
    if (f.font) TTF_CloseFont(f.font);
    f = Face{};
  };
  for (Face& f : main_) close(f);
  for (FontFile& f : files_) close(f.face);
}

std::size_t Fonts::openCount() const {
  std::size_t n = (main_[0].font ? 1 : 0) + (main_[1].font ? 1 : 0);
  for (const FontFile& f : files_) n += f.face.font ? 1 : 0;
  return n;
}

// Returns the face at whatever size it already has; pixelSize matters only when this call opens
// it. A negative file means the main font, otherwise it is an index into files_. A file that fails
// to open is not tried again until clear().
TTF_Font* Fonts::opened(int file, bool bold, int pixelSize) {
  Face& face = file < 0 ? main_[bold ? 1 : 0] : files_[static_cast<std::size_t>(file)].face;
  if (face.font || face.failed) return face.font;
  if (!init()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  if (file < 0) {
    const std::string& path = bold ? bold_ : regular_;
    face.font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!face.font && !failureLogged_) {
      failureLogged_ = true;
      platform::logLine("fonts: cannot open " + path + ": " + TTF_GetError());
    }
  } else {
    const FontFile& f = files_[static_cast<std::size_t>(file)];
    face.font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (!face.font) platform::logLine("fonts: cannot open " + f.path + ": " + TTF_GetError());
  }
  if (!face.font) {
    face.failed = true;
    return nullptr;
  }
  TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
  face.size = pixelSize;
  return face.font;
}

TTF_Font* Fonts::sized(int file, bool bold, int pixelSize) {
  // Clamped here as well as in opened(), since face.size holds the clamped value: a request for
  // 2000 opens at 1000 and must then compare equal, or each such call would resize the font.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  TTF_Font* font = opened(file, bold, pixelSize);
  if (!font) return nullptr;
  Face& face = file < 0 ? main_[bold ? 1 : 0] : files_[static_cast<std::size_t>(file)].face;
  // Resizing drops the font's cached glyphs, so only when the size changes.
  if (face.size != pixelSize) {
    if (TTF_SetFontSize(font, pixelSize) != 0) {
      platform::logLine(std::string("fonts: cannot set a font to ") + std::to_string(pixelSize) +
                        " pixels: " + TTF_GetError());
      face.size = 0;  // unknown now: set again next time
      return nullptr;
    }
    face.size = pixelSize;
  }
  return font;
}

TTF_Font* Fonts::get(int pixelSize, bool bold) { return sized(-1, bold, pixelSize); }

int Fonts::fallbackFileIndex(char32_t c, bool bold) {
  // Code points end at 0x10FFFF, so the top bit is free to mark bold: bold U+4E00 becomes
  // 0x80004E00.
  std::uint32_t key = static_cast<std::uint32_t>(c) | (bold ? 0x80000000u : 0);
  if (auto it = fallbackOf_.find(key); it != fallbackOf_.end()) return it->second;
  int found = -1;
#ifdef __EMSCRIPTEN__
  // The page's table of fallback fonts; one still being fetched is asked for again
  // once it has arrived (nothing is remembered for the character meanwhile).
  std::string path;
  switch (platform::web::fallbackFont(c, bold, path)) {
    case platform::web::FontState::Loading:
      return -1;
    case platform::web::FontState::Ready:
      if (path != regular_ && path != bold_) {
        auto same = [&](const FontFile& f) { return f.path == path; };
        auto it = std::find_if(files_.begin(), files_.end(), same);
        if (it == files_.end()) it = files_.insert(files_.end(), {path, 0, Face{}});
        found = static_cast<int>(it - files_.begin());
      }
      break;
    case platform::web::FontState::None:
      break;
  }
#else
  if (!fontconfigTried_) {
    fontconfigTried_ = true;
    fontconfigOk_ = FcInit() == FcTrue;
    if (!fontconfigOk_) platform::logLine("fonts: fontconfig is not available; no fallback fonts");
  }
  if (fontconfigOk_) {
    // The sans-serif font fontconfig prefers among those that have the character.
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must be made before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    int index = 0;
    // FcFontMatch returns the closest font even when it lacks the character, so the font's own
    // character set is checked.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, static_cast<FcChar32>(c))) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // Copied because the string belongs to match, which is destroyed below.
      std::string path = reinterpret_cast<const char*>(file);
      // The main font itself matching means it lacks the glyph after all.
      if (path != regular_ && path != bold_) {
        auto same = [&](const FontFile& f) { return f.path == path && f.index == index; };
        auto it = std::find_if(files_.begin(), files_.end(), same);
        // Characters found in the same file share one entry and so one handle; the index tells
        // apart the faces of a collection file. Entries are only ever appended, which keeps the
        // remembered indices right, whereas a reference into files_ could dangle after an insert.
        if (it == files_.end()) it = files_.insert(files_.end(), {path, index, Face{}});
        found = static_cast<int>(it - files_.begin());
      }
    }
    if (match) FcPatternDestroy(match);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
  }
#endif
  // A -1 is remembered too, so a character without a fallback is not searched for again.
  fallbackOf_[key] = found;
  return found;
}

// Falls back to the main font when nothing better is found, leaving it to draw its missing-glyph
// box. The result is null only if the main font is unavailable and no fallback opens.
TTF_Font* Fonts::fallbackFor(char32_t c, int pixelSize, bool bold) {
  TTF_Font* main = get(pixelSize, bold);
  if (main && TTF_GlyphIsProvided32(main, static_cast<Uint32>(c))) return main;
  int file = fallbackFileIndex(c, bold);
  if (file < 0) return main;
  TTF_Font* f = sized(file, bold, pixelSize);
  return f ? f : main;
}

std::string Fonts::fallbackFile(char32_t c, bool bold) {
  // Whether a font has a glyph does not depend on its size.
  TTF_Font* main = opened(-1, bold, 16);
  if (main && TTF_GlyphIsProvided32(main, static_cast<Uint32>(c))) return {};
  int file = fallbackFileIndex(c, bold);
  return file < 0 ? std::string() : files_[static_cast<std::size_t>(file)].path;
}

// Needs the main font to be available, which runs() checks first. Entries of out before `first`
// belong to earlier stretches and are neither extended nor reversed.
void Fonts::appendRuns(std::string_view text, bool rightToLeft, int pixelSize, bool bold,
                       std::vector<Run>& out) {
  TTF_Font* main = get(pixelSize, bold);
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    char32_t c = utf8::decode(text, i);
    // Spaces, punctuation and combining marks stay with the run they are in when its
    // font has them, so a phrase in one script is shaped whole; letters the main font
    // has are drawn with it.
    bool neutral = (c < 0x80 && !std::isalnum(static_cast<int>(c))) || (c >= 0x300 && c < 0x370);
    TTF_Font* font = nullptr;
    if (out.size() > first && neutral &&
        TTF_GlyphIsProvided32(out.back().font, static_cast<Uint32>(c)))
      font = out.back().font;
    else
      font = fallbackFor(c, pixelSize, bold);
    if (!font) font = main;
    if (out.size() == first || out.back().font != font) {
      out.push_back({font, {}});
      out.back().rightToLeft = rightToLeft;
    }
    out.back().text.append(text.substr(start, i - start));
  }
  // Done once the runs are complete, as the script is worked out from a run's whole text.
  for (std::size_t k = first; k < out.size(); ++k) scriptCode(out[k].text, out[k].script);
  // Read from right to left, the runs of this stretch show in the opposite order.
  if (rightToLeft) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

std::vector<Fonts::Run> Fonts::runs(std::string_view line, int pixelSize, bool bold) {
  std::vector<Run> out;
  if (!get(pixelSize, bold)) return out;
  for (const DirectionStretch& s : displayStretches(line))
    appendRuns(line.substr(s.begin, s.end - s.begin), s.rightToLeft, pixelSize, bold, out);
  return out;
}

// A number that changes when a fallback font arrives, telling that earlier measurements may be
// stale. Elsewhere fonts are looked up on the spot, so it stays constant.
unsigned Fonts::generation() const {
#ifdef __EMSCRIPTEN__
  return platform::web::fallbackFontsArrived();
#else
  return 0;
#endif
}

int Fonts::measure(std::string_view line, int pixelSize, bool bold) {
  if (const unsigned g = generation(); g != widthsGeneration_) {
    widths_.clear();  // measured with boxes where a font has arrived since
    widthsGeneration_ = g;
  }
  // The letter ends the digits of the size, so keys cannot collide: "2" at 16 gives "16r2", while
  // "62" at 1 gives "1r62".
  std::string key = std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += line;
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  int total = 0;
  std::vector<Run> parts = runs(line, pixelSize, bold);
  for (const Run& r : parts) {
    int w = 0, h = 0;
    // Lives for one pass of the loop, so the font is reset before the next run, which may use the
    // same one.
    Shaping shaping(r);
    if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
  }
  // A missing font is not remembered as a width of 0.
  if (!parts.empty()) {
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(std::move(key), total);
  }
  return total;
}

// Finds the stretch holding the byte and adds the widths of those shown before it. In a
// right-to-left stretch the caret moves leftwards: with 30 pixels before it, a width of 50 and 20
// for the text up to the byte, x is 30 + 50 - 20 = 60. A byte where two stretches meet goes to
// whichever is shown first.
int Fonts::caretX(std::string_view line, std::size_t byte, int pixelSize, bool bold) {
  byte = std::min(byte, line.size());
  std::vector<DirectionStretch> parts = displayStretches(line);
  if (parts.size() == 1 && !parts[0].rightToLeft)
    return byte ? measure(line.substr(0, byte), pixelSize, bold) : 0;
  int x = 0;
  for (const DirectionStretch& s : parts) {
    std::string_view text = line.substr(s.begin, s.end - s.begin);
    int width = measure(text, pixelSize, bold);
    if (byte >= s.begin && byte <= s.end) {
      int into =
          byte > s.begin ? measure(line.substr(s.begin, byte - s.begin), pixelSize, bold) : 0;
      return x + (s.rightToLeft ? width - into : into);
    }
    x += width;
  }
  return x;
}

}  // namespace engine
