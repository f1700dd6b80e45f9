// A vertical layout: the object's visible children stacked from its top edge down,
// in child order, each centred on its own x, with spacing between them and padding
// above and below. It lays out again (before the next frame is drawn) whenever a
// child is added, removed, moved, shown, hidden or resized; with fitHeight the
// object's own height follows the stack, so a scroll view knows how far it reaches.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace engine {

class VerticalLayout : public Component {
 public:
  float spacing() const { return spacing_; }
  void setSpacing(float s);
  float paddingTop() const { return padTop_; }
  float paddingBottom() const { return padBottom_; }
  void setPadding(float top, float bottom);
  bool fitHeight() const { return fit_; }
  void setFitHeight(bool on);

  // Lays out now if anything changed since the last time.
  void layoutNow();
  // The children's index range [first, last) whose rectangles reach into the band
  // between local heights yTop and yBottom (yTop > yBottom); all of them while a
  // layout is pending.
  std::pair<std::size_t, std::size_t> childrenBetween(float yTop, float yBottom) const;

  void awake() override { markDirty(); }
  void onChildrenChanged() override { markDirty(); }
  void performLayout() override { layoutNow(); }
  std::unique_ptr<Component> clone() const override;

 private:
  void markDirty();
  struct Span {
    std::size_t index;
    float top, bottom;
  };
  std::vector<Span> spans_;
  float spacing_ = 0, padTop_ = 0, padBottom_ = 0;
  bool fit_ = true;
  bool dirty_ = true;
  bool laying_ = false;
};

}  // namespace engine
