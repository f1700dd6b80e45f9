/*
 * Stacks the children in two passes: the first measures them into spans as distances from the top,
 * the second turns those into local heights and moves the children. A change only marks the layout
 * dirty and queues it with the engine, so several changes can share one pass. The spans are kept
 * afterwards for childrenBetween, which searches them by halving.
 */
#include "engine/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

void VerticalLayout::markDirty() {
  if (laying_) return;  // our own moves and resizing
  dirty_ = true;
  Engine::requestLayout(*this);
}

void VerticalLayout::setSpacing(float s) {
  spacing_ = s;
  markDirty();
}

void VerticalLayout::setPadding(float top, float bottom) {
  padTop_ = top;
  padBottom_ = bottom;
  markDirty();
}

void VerticalLayout::setFitHeight(bool on) {
  fit_ = on;
  markDirty();
}

void VerticalLayout::layoutNow() {
  if (!dirty_ || !attached()) return;
  dirty_ = false;
  laying_ = true;
  Object& o = object();
  spans_.clear();
  float total = padTop_;
  bool any = false;
  std::vector<float> heights;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object* c = o.child(i);
    if (!c->activeSelf() || c->destroyed()) continue;
    // The absolute value keeps the height positive for a child mirrored by a negative scale.
    float h = c->size().y * std::fabs(c->localScale().y);
    if (any) total += spacing_;
    any = true;
    spans_.push_back({i, total, total + h});  // distances from the top, for now
    total += h;
  }
  total += padBottom_;
  // Must come before top is read, since the stack hangs from the new edge. Two children 20 high
  // with spacing 5 and paddings of 10 give 65, so top is 32.5 and the centres land at 12.5 and
  // -12.5.
  if (fit_) o.setSize({o.size().x, total});
  float top = o.size().y / 2;
  for (Span& s : spans_) {
    Object* c = o.child(s.index);
    float t = top - s.top, b = top - s.bottom;
    s.top = t;
    s.bottom = b;
    Vec3 p = c->localPosition();
    c->setLocalPosition({p.x, (t + b) / 2, p.z});
  }
  laying_ = false;
}

std::pair<std::size_t, std::size_t> VerticalLayout::childrenBetween(float yTop,
                                                                    float yBottom) const {
  std::size_t n = attached() ? object().childCount() : 0;
  if (dirty_ || spans_.empty()) return {0, n};
  // Spans run downwards: tops and bottoms both fall with the index.
  auto first = std::partition_point(spans_.begin(), spans_.end(),
                                    [yTop](const Span& s) { return s.bottom >= yTop; });
  auto last = std::partition_point(first, spans_.end(),
                                   [yBottom](const Span& s) { return s.top > yBottom; });
  if (first == last) return {0, 0};
  // These are child indexes, so hidden children lying between the first and last span are in the
  // range too.
  return {first->index, std::prev(last)->index + 1};
}

// Spans are not copied: the copy starts dirty and measures its own children.
std::unique_ptr<Component> VerticalLayout::clone() const {
  auto l = std::make_unique<VerticalLayout>();
  l->spacing_ = spacing_;
  l->padTop_ = padTop_;
  l->padBottom_ = padBottom_;
  l->fit_ = fit_;
  return l;
}

}  // namespace engine
