#include "platform/web/FallbackFonts.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "platform/FontTable.h"
#include "platform/Log.h"

// The page's side, in web/library.js: fetches fonts/<name> into /fonts/<name> and
// then calls tenslots_font_fetched.
extern "C" void tenslots_page_fetch_font(const char* name);

namespace platform::web {
namespace {

constexpr const char* kFontDir = "/fonts/";

enum class State { Absent, Fetching, Here, Failed };

std::string tableFile = "/fonts/fallback.txt";
FontTable table;
std::vector<State> states;  // one per font of the table
bool loaded = false;
unsigned arrived = 0;

void load() {
  loaded = true;
  std::ifstream in(tableFile);
  if (!in) {
    logLine("fonts: no fallback fonts listed in " + tableFile);
    return;
  }
  if (const std::size_t skipped = table.read(in))
    logLine("fonts: " + std::to_string(skipped) + " bad line(s) in " + tableFile);
  for (const FontTable::Font& f : table.fonts()) {
    struct stat st {};
    states.push_back(::stat((kFontDir + f.file).c_str(), &st) == 0 ? State::Here : State::Absent);
  }
}

}  // namespace

FontState fallbackFont(char32_t c, bool bold, std::string& path) {
  if (!loaded) load();
  const int i = table.find(c, bold, [](std::size_t k) { return states[k] != State::Failed; });
  if (i < 0) return FontState::None;
  const FontTable::Font& f = table.fonts()[static_cast<std::size_t>(i)];
  State& state = states[static_cast<std::size_t>(i)];
  if (state == State::Here) {
    path = kFontDir + f.file;
    return FontState::Ready;
  }
  if (state == State::Absent) {
    state = State::Fetching;
    tenslots_page_fetch_font(f.file.c_str());
  }
  return FontState::Loading;
}

unsigned fallbackFontsArrived() { return arrived; }

void setFallbackFontTable(const std::string& file) {
  tableFile = file;
  table = FontTable();
  states.clear();
  loaded = false;
}

}  // namespace platform::web

// The page's answer to tenslots_page_fetch_font: the file is in /fonts now (ok), or
// could not be fetched, which leaves its characters to the next font that has them.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_font_fetched(const char* name, int ok) {
  using namespace platform::web;
  for (std::size_t i = 0; i < table.fonts().size(); ++i) {
    if (table.fonts()[i].file != name) continue;
    states[i] = ok ? State::Here : State::Failed;
    if (!ok) platform::logLine("fonts: cannot fetch the fallback font " + table.fonts()[i].file);
  }
  ++arrived;
}
