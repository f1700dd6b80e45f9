// A scrolling viewport: the object's rectangle shows a window onto its content (its
// first child unless set), whose top edge lies at the viewport's top when the offset
// is 0 and which moves up by the offset. What lies outside the viewport is neither
// drawn nor hit; with a VerticalLayout on the content, rows outside it are not even
// visited, so long lists stay cheap. Scrolled by the wheel, by dragging the content,
// and with the focus by Up/Down, PageUp/PageDown and Home/End; a scroll bar shows
// where the viewport is.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ScrollView : public Component {
 public:
  Object* content() const;
  void setContent(Object* content);  // a child of the viewport

  float offset() const { return offset_; }
  void setOffset(float units);  // kept within 0 .. maxOffset()
  float maxOffset() const;      // how far the content reaches below the viewport
  float step() const { return step_; }
  void setStep(float units) { step_ = units; }  // per wheel notch and arrow key

  // A bar along the viewport's right edge, `width` units wide: its thumb shows how much
  // of the content the viewport holds and where; it shows only while there is
  // something to scroll. Returns the bar ("ScrollBar", a child of the viewport, with
  // the thumb "ScrollThumb" on it).
  Object* addScrollBar(float width = 12);
  Object* scrollBar() const;
  Object* scrollThumb() const;

  // Whether a canvas point lies in the viewport.
  bool inViewport(Vec2 canvasPoint) const;
  // The content's children [first, last) that may show in the viewport.
  std::pair<std::size_t, std::size_t> visibleContentChildren() const;

  bool receivesClicks() const override { return true; }
  bool focusable() const override { return maxOffset() > 0; }
  bool onKey(const KeyPress& k) override;
  bool onWheel(float steps) override;
  bool beginDrag(Vec2 canvasPoint, bool moved) override;
  void drag(Vec2 canvasPoint) override;
  void reveal(const Object& descendant) override;
  void awake() override { askLayout(); }
  void onChildrenChanged() override { askLayout(); }
  void performLayout() override { place(); }
  std::unique_ptr<Component> clone() const override;

 private:
  void askLayout();
  void place();  // clamps the offset and puts the content there
  float viewportHeight() const;

  void placeBar(float contentHeight);

  Object* content_ = nullptr;  // compared with the children before use
  Object* bar_ = nullptr;      // likewise
  Object* thumb_ = nullptr;
  float offset_ = 0, step_ = 60;
  float dragStartY_ = 0, dragStartOffset_ = 0;
};

}  // namespace engine
