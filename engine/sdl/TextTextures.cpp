#include "engine/sdl/TextTextures.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/Fonts.h"

namespace engine {

TextTextures::TextTextures(SDL_Renderer* renderer, Fonts* fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextTextures::~TextTextures() { clear(); }

void TextTextures::clear() {
  for (auto& s : lru_) SDL_DestroyTexture(s.entry.texture);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

SDL_Surface* TextTextures::renderLine(const std::string& line, int pixelSize, bool bold) {
  std::vector<Fonts::Run> runs = fonts_->runs(line, pixelSize, bold);
  if (runs.size() == 1) {
    Fonts::Shaping shaping(runs[0]);
    return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), {255, 255, 255, 255});
  }
  // Runs in different fonts side by side on one baseline; every run's font is at
  // pixelSize until the fonts are asked for again, so all is read in this loop.
  std::vector<SDL_Surface*> parts;
  std::vector<int> ascents;
  int width = 0, ascent = 0, descent = 0;
  for (const Fonts::Run& r : runs) {
    Fonts::Shaping shaping(r);
    SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), {255, 255, 255, 255});
    int a = TTF_FontAscent(r.font);
    parts.push_back(s);
    ascents.push_back(a);
    if (!s) continue;
    width += s->w;
    ascent = std::max(ascent, a);
    descent = std::max(descent, s->h - a);
  }
  SDL_Surface* out = nullptr;
  if (width > 0)
    out = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, ascent + descent), 32,
                                         SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SDL_Surface* s = parts[i];
      if (!s) continue;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // the runs do not overlap
      SDL_Rect dst{x, ascent - ascents[i], s->w, s->h};
      SDL_BlitSurface(s, nullptr, out, &dst);
      x += s->w;
    }
  }
  for (SDL_Surface* s : parts)
    if (s) SDL_FreeSurface(s);
  return out;
}

int TextTextures::measure(std::string_view line, int pixelSize, bool bold) {
  return fonts_->measure(line, pixelSize, bold);
}

int TextTextures::caretX(std::string_view line, std::size_t byte, int pixelSize, bool bold) {
  return fonts_->caretX(line, byte, pixelSize, bold);
}

int TextTextures::lineSkip(int pixelSize, bool bold) {
  TTF_Font* font = fonts_->get(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

const TextTextures::Entry* TextTextures::get(const std::string& text, int pixelSize, bool bold,
                                             LineAlign align) {
  // Fallback fonts that arrived since (the browser's): the lines drawn with boxes
  // in their place are drawn again.
  if (fonts_ && fonts_->generation() != fontsGeneration_) {
    clear();
    fontsGeneration_ = fonts_->generation();
  }
  std::string key = text;
  key += '\0';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += static_cast<char>('0' + static_cast<int>(align));
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->entry;
  }
  if (text.find_first_not_of(" \n\t") == std::string::npos) return nullptr;
  TTF_Font* font = fonts_->get(pixelSize, bold);
  if (!font) return nullptr;
  // Read now: the drawing below asks the fonts again, and a handle is only sure to
  // be at this size until then.
  const int fontHeight = TTF_FontHeight(font);
  int skip = TTF_FontLineSkip(font);

  std::vector<SDL_Surface*> lines;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    SDL_Surface* s = line.empty() ? nullptr : renderLine(line, pixelSize, bold);
    // A line with taller fallback glyphs pushes the lines apart.
    if (s && s->h > fontHeight) skip = std::max(skip, s->h);
    lines.push_back(s);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  int width = 1;
  for (SDL_Surface* s : lines)
    if (s) width = std::max(width, s->w);
  int lastHeight = lines.back() ? lines.back()->h : fontHeight;
  int height = std::max(1, static_cast<int>(lines.size() - 1) * skip + lastHeight);

  Entry e;
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas) {
    // Transparent white under white glyphs, so blending overlapping lines keeps the
    // colour white and only the coverage adds up.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFFu);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SDL_Surface* s = lines[i];
      if (!s) continue;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      int x = align == LineAlign::Left     ? 0
              : align == LineAlign::Center ? (width - s->w) / 2
                                           : width - s->w;
      SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
      SDL_BlitSurface(s, nullptr, canvas, &dst);
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
  }
  for (SDL_Surface* s : lines)
    if (s) SDL_FreeSurface(s);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  e.width = width;
  e.height = height;
  e.bytes = static_cast<std::size_t>(width) * height * 4;

  lru_.push_front({key, e});
  index_[key] = lru_.begin();
  bytes_ += e.bytes;
  while ((lru_.size() > kMaxEntries || bytes_ > kMaxBytes) && lru_.size() > 1) {
    Slot& old = lru_.back();
    if (graveyard_)
      graveyard_->retire(old.entry.texture);
    else
      SDL_DestroyTexture(old.entry.texture);
    bytes_ -= old.entry.bytes;
    index_.erase(old.key);
    lru_.pop_back();
  }
  return &lru_.front().entry;
}

}  // namespace engine
