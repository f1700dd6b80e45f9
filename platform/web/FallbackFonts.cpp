#include "platform/web/FallbackFonts.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/Log.h"

// The page's side, in web/library.js: fetches fonts/<name> into /fonts/<name> and
// then calls tenslots_font_fetched.
extern "C" void tenslots_page_fetch_font(const char* name);

namespace platform::web {
namespace {

constexpr const char* kFontDir = "/fonts/";

struct Font {
  std::string name;
  bool bold = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // sorted, inclusive
  enum class State { Absent, Fetching, Here, Failed } state = State::Absent;

  bool has(std::uint32_t c) const {
    auto it = std::upper_bound(spans.begin(), spans.end(), c,
                               [](std::uint32_t v, const auto& s) { return v < s.first; });
    return it != spans.begin() && c <= std::prev(it)->second;
  }
};

std::string tableFile = "/fonts/fallback.txt";
std::vector<Font> fonts;
bool loaded = false;
unsigned arrived = 0;

// A line: "<name> <r|b> <lo>-<hi>,<lo>-<hi>,...". A bad line is skipped.
void load() {
  loaded = true;
  std::ifstream in(tableFile);
  if (!in) {
    logLine("fonts: no fallback fonts listed in " + tableFile);
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Font f;
    std::string weight, spans;
    if (!(words >> f.name >> weight >> spans) || f.name.find('/') != std::string::npos ||
        f.name.front() == '.')
      continue;
    f.bold = weight == "b";
    std::istringstream list(spans);
    std::string span;
    bool ok = true;
    while (ok && std::getline(list, span, ',')) {
      char* end = nullptr;
      const unsigned long lo = std::strtoul(span.c_str(), &end, 16);
      ok = *end == '-';
      const unsigned long hi = ok ? std::strtoul(end + 1, &end, 16) : 0;
      ok = ok && *end == '\0' && lo <= hi && hi <= 0x10ffff;
      if (ok) f.spans.emplace_back(static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi));
    }
    if (!ok || f.spans.empty()) continue;
    std::sort(f.spans.begin(), f.spans.end());
    struct stat st {};
    if (::stat((kFontDir + f.name).c_str(), &st) == 0) f.state = Font::State::Here;
    fonts.push_back(std::move(f));
  }
}

}  // namespace

FontState fallbackFont(char32_t c, bool bold, std::string& path) {
  if (!loaded) load();
  const auto code = static_cast<std::uint32_t>(c);
  Font* chosen = nullptr;
  for (bool sameWeight : {true, false}) {
    for (Font& f : fonts) {
      if (f.state == Font::State::Failed || (sameWeight && f.bold != bold) || !f.has(code))
        continue;
      chosen = &f;
      break;
    }
    if (chosen) break;
  }
  if (!chosen) return FontState::None;
  switch (chosen->state) {
    case Font::State::Here:
      path = kFontDir + chosen->name;
      return FontState::Ready;
    case Font::State::Absent:
      chosen->state = Font::State::Fetching;
      tenslots_page_fetch_font(chosen->name.c_str());
      return FontState::Loading;
    default:
      return FontState::Loading;
  }
}

unsigned fallbackFontsArrived() { return arrived; }

void setFallbackFontTable(const std::string& file) {
  tableFile = file;
  fonts.clear();
  loaded = false;
}

}  // namespace platform::web

// The page's answer to tenslots_page_fetch_font: the file is in /fonts now (ok), or
// could not be fetched, which leaves its characters to the next font that has them.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_font_fetched(const char* name, int ok) {
  using namespace platform::web;
  for (Font& f : fonts) {
    if (f.name != name) continue;
    f.state = ok ? Font::State::Here : Font::State::Failed;
    if (!ok) platform::logLine("fonts: cannot fetch the fallback font " + f.name);
  }
  ++arrived;
}
