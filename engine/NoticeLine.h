// A line of text that shows itself, on a strip of its own, while its source has
// something to say: a warning that must stay in view on every screen of a scene (a
// save that failed). The source is asked once a frame; the objects change only when
// its text does. Nothing of it takes a pointer, so whatever lies under the strip
// stays playable.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

class Text;

class NoticeLine : public Component {
 public:
  using Source = std::function<std::string()>;

  void setSource(Source source) { source_ = std::move(source); }
  // The strip (shown with a text, hidden without) and the label on it.
  void bind(Object* strip, Text* label) {
    strip_ = strip;
    label_ = label;
  }
  const std::string& shown() const { return shown_; }

  void start() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();

  Source source_;
  Object* strip_ = nullptr;
  Text* label_ = nullptr;
  std::string shown_;
};

// The notice under `parent`: an object `name` at (x, y) that carries the NoticeLine,
// its strip "Line" (w x h, the sprite tinted by `stripTint`) and the label "LineText"
// on it, which shrinks a long text to the strip's width. Hidden until the source
// gives a text.
NoticeLine& addNoticeLine(Object* parent, const char* name, float x, float y, float w, float h,
                          float fontSize, SpriteId stripSprite, Color stripTint, Color textColor,
                          NoticeLine::Source source);

}  // namespace engine
