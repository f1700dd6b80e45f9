/*
 * Turns one number, the offset, into the positions of the content, the bar and the thumb. Wheel,
 * keys, drags and reveal go through setOffset, which calls place at once; a new content or a
 * change of children asks for a layout, which reaches place through performLayout. Since place
 * clamps the offset, callers may pass numbers beyond either end. The content and bar pointers are
 * matched against the children before use, because the objects behind them can be removed.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Object.h"
#include "engine/Widgets.h"

namespace engine {

Object* ScrollView::content() const {
  if (!attached()) return nullptr;
  const Object& o = object();
  // The match comes before destroyed(), so a pointer left behind by a freed object is compared but
  // not followed.
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (o.child(i) == content_ && !content_->destroyed()) return content_;
  // The first child stands in only while no content was set; one that was set and has left gives
  // null.
  return o.childCount() > 0 && !content_ ? o.child(0) : nullptr;
}

void ScrollView::setContent(Object* content) {
  content_ = content;
  askLayout();
}

Object* ScrollView::scrollBar() const {
  if (!attached() || bar_ == nullptr) return nullptr;
  const Object& o = object();
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (o.child(i) == bar_ && !bar_->destroyed()) return bar_;
  return nullptr;
}

Object* ScrollView::scrollThumb() const { return scrollBar() != nullptr ? thumb_ : nullptr; }

// A second call returns the existing bar and ignores width. Content not named through setContent
// has to be added before the bar, as content() takes the first child.
Object* ScrollView::addScrollBar(float width) {
  if (!attached()) return nullptr;
  if (Object* bar = scrollBar()) return bar;
  Object& o = object();
  bar_ = o.addChild("ScrollBar");
  auto& track = bar_->addComponent<Image>();
  track.setTint({255, 255, 255, 40});
  track.setRaycastTarget(false);
  thumb_ = bar_->addChild("ScrollThumb");
  auto& thumb = thumb_->addComponent<Image>();
  thumb.setTint({250, 244, 220, 170});
  thumb.setRaycastTarget(false);
  bar_->setSize({width, o.size().y});
  bar_->setActive(false);
  askLayout();
  return bar_;
}

void ScrollView::placeBar(float contentHeight) {
  Object* bar = scrollBar();
  if (bar == nullptr) return;
  const float view = viewportHeight(), most = maxOffset();
  bar->setActive(most > 0);
  if (!(most > 0) || !(contentHeight > 0)) return;
  const float width = bar->size().x;
  bar->setSize({width, view});
  bar->setLocalPosition({object().size().x / 2 - width / 2, 0, 0});
  // As long as the part of the content shown, never shorter than twice its width.
  const float thumbH = std::clamp(view * view / contentHeight, std::min(view, 2 * width), view);
  const float travel = view - thumbH;
  thumb_->setSize({width, thumbH});
  // With a view of 400, content of 1000 and width 12, the thumb is 160 tall and travels 240, so
  // offset 300 of 600 puts its centre at 200 - 80 - 120 = 0, the middle.
  thumb_->setLocalPosition({0, view / 2 - thumbH / 2 - travel * (offset_ / most), 0});
}

void ScrollView::askLayout() { Engine::requestLayout(*this); }

float ScrollView::viewportHeight() const { return attached() ? object().size().y : 0; }

float ScrollView::maxOffset() const {
  const Object* c = content();
  if (!c) return 0;
  float h = c->size().y * std::fabs(c->localScale().y);
  return std::max(0.0f, h - viewportHeight());
}

void ScrollView::place() {
  Object* c = content();
  if (!c) return;
  // Rows are laid out first, since the clamp and the position below depend on the content's
  // height.
  if (auto* layout = c->getComponent<VerticalLayout>()) layout->layoutNow();
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  float h = c->size().y * std::fabs(c->localScale().y);
  Vec3 p = c->localPosition();
  // Positions are centres with y upwards: view 400, content 1000 and offset 0 give 200 - 500 =
  // -300, so the content's top edge meets the viewport's at 200.
  c->setLocalPosition({p.x, viewportHeight() / 2 - h / 2 + offset_, p.z});
  placeBar(h);
}

void ScrollView::setOffset(float units) {
  // NaN would pass through std::clamp and stay in offset_.
  if (!std::isfinite(units)) return;
  offset_ = units;
  place();
}

bool ScrollView::inViewport(Vec2 canvasPoint) const {
  if (!attached()) return false;
  Affine inv;
  if (!object().worldMatrix().invert(inv)) return false;
  Vec2 local = inv.apply(canvasPoint);
  Vec2 half{object().size().x / 2, object().size().y / 2};
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

std::pair<std::size_t, std::size_t> ScrollView::visibleContentChildren() const {
  const Object* c = content();
  if (!c) return {0, 0};
  const auto* layout = c->getComponent<VerticalLayout>();
  float sy = c->localScale().y;
  if (!layout || !(std::fabs(sy) > 1e-6f)) return {0, c->childCount()};
  // The viewport's top and bottom edges in the content's own units.
  float cy = c->localPosition().y, half = viewportHeight() / 2;
  // A negative scale swaps the two edges, hence max and min in the call.
  float a = (half - cy) / sy, b = (-half - cy) / sy;
  return layout->childrenBetween(std::max(a, b), std::min(a, b));
}

bool ScrollView::onKey(const KeyPress& k) {
  if (k.ctrl) return false;
  float page = std::max(step_, viewportHeight() - step_);
  switch (k.key) {
    case Key::Up:
      setOffset(offset_ - step_);
      return true;
    case Key::Down:
      setOffset(offset_ + step_);
      return true;
    case Key::PageUp:
      setOffset(offset_ - page);
      return true;
    case Key::PageDown:
      setOffset(offset_ + page);
      return true;
    case Key::Home:
      setOffset(0);
      return true;
    case Key::End:
      setOffset(maxOffset());
      return true;
    default:
      return false;
  }
}

bool ScrollView::onWheel(float steps) {
  if (maxOffset() <= 0) return false;  // nothing to scroll: an outer view may
  setOffset(offset_ - steps * step_);
  return true;
}

bool ScrollView::beginDrag(Vec2 canvasPoint, bool moved) {
  if (!moved || maxOffset() <= 0) return false;
  Affine inv;
  if (!object().worldMatrix().invert(inv)) return false;
  dragStartY_ = inv.apply(canvasPoint).y;
  // drag measures from these starting values rather than from its last call, so clamping at an end
  // loses nothing when the pointer comes back.
  dragStartOffset_ = offset_;
  return true;
}

void ScrollView::drag(Vec2 canvasPoint) {
  Affine inv;
  if (!attached() || !object().worldMatrix().invert(inv)) return;
  // The content follows the pointer: dragging up shows what lies further down.
  setOffset(dragStartOffset_ + (inv.apply(canvasPoint).y - dragStartY_));
}

void ScrollView::reveal(const Object& descendant) {
  Object* c = content();
  if (!c) return;
  // The descendant's vertical extent in the viewport's units.
  Affine inv;
  if (!object().worldMatrix().invert(inv)) return;
  Affine m = descendant.worldMatrix();
  float hy = descendant.size().y / 2;
  float y1 = inv.apply(m.apply({0, hy})).y, y2 = inv.apply(m.apply({0, -hy})).y;
  // With room around it for the focus ring drawn outside its edges.
  constexpr float kRingRoom = 10;
  float top = std::max(y1, y2) + kRingRoom, bottom = std::min(y1, y2) - kRingRoom,
        half = viewportHeight() / 2;
  // Scrolls by the least that brings the edge in: with half 200, a bottom at -240 adds 40. If both
  // edges stick out, the top one wins.
  if (top > half)
    setOffset(offset_ - (top - half));
  else if (bottom < -half)
    setOffset(offset_ + (-half - bottom));
}

std::unique_ptr<Component> ScrollView::clone() const {
  auto s = std::make_unique<ScrollView>();
  s->offset_ = offset_;
  s->step_ = step_;
  return s;  // its content is the copy's first child
}

}  // namespace engine
