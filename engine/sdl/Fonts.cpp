#include "engine/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {
namespace {

const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";

}  // namespace

Fonts::Fonts() {
  // TENSLOTS_FONT_DIR lets a packaged build point at its own copy of the fonts.
  const char* dir = std::getenv("TENSLOTS_FONT_DIR");
  std::string base = (dir && *dir) ? dir : kDefaultDir;
  regular_ = base + "/DejaVuSans.ttf";
  bold_ = base + "/DejaVuSans-Bold.ttf";
}

Fonts::~Fonts() {
  clear();
  if (initOk_) TTF_Quit();
}

bool Fonts::init() {
  if (!initTried_) {
    initTried_ = true;
    initOk_ = TTF_Init() == 0;
    if (!initOk_) consoleLog(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError());
  }
  return initOk_;
}

void Fonts::clear() {
  for (auto& e : open_) TTF_CloseFont(e.font);
  open_.clear();
}

TTF_Font* Fonts::get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->size == pixelSize && it->bold == bold) {
      open_.splice(open_.begin(), open_, it);
      return it->font;
    }
  }
  if (!init()) return nullptr;
  const std::string& path = bold ? bold_ : regular_;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    if (!failureLogged_) {
      failureLogged_ = true;
      consoleLog("fonts: cannot open " + path + ": " + TTF_GetError());
    }
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open_.push_front({pixelSize, bold, font});
  if (open_.size() > kMaxOpen) {
    TTF_CloseFont(open_.back().font);
    open_.pop_back();
  }
  return font;
}

}  // namespace engine
