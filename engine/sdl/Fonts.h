// The fonts of the window back-end: DejaVu Sans and Sans Bold through SDL2_ttf,
// opened on first use and kept per pixel size in a small bounded set.
#pragma once

#include <cstdint>
#include <list>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font at this pixel (em) size, or nullptr when the font files cannot be opened
  // (logged once). The handle stays valid until another size pushes it out of the set.
  TTF_Font* get(int pixelSize, bool bold);
  void clear();

  static constexpr std::size_t kMaxOpen = 12;

 private:
  struct Entry {
    int size;
    bool bold;
    TTF_Font* font;
  };
  bool init();

  std::list<Entry> open_;  // most recently used first
  bool initTried_ = false, initOk_ = false, failureLogged_ = false;
  std::string regular_, bold_;
};

}  // namespace engine
