// The engine's pointer input: hit tests in drawing order, presses that become clicks
// when released over the same receiver, drags past a small slop, the hover look of
// buttons, and the mouse wheel.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Engine.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"

namespace engine {

namespace {

bool catchesClicks(const Object& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (c->receivesClicks()) return true;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget()) return true;
  }
  return false;
}

bool contains(const Object& o, Vec2 p) {
  Affine m = o.worldMatrix();
  // An edge-on card keeps a sliver of float noise; anything under a thousandth of
  // a square unit on the canvas is no target.
  double area = std::abs(double(m.a) * m.d - double(m.b) * m.c) * o.size().x * o.size().y;
  Affine inv;
  if (!(area >= 1e-3) || !m.invert(inv)) return false;
  Vec2 local = inv.apply(p);
  Vec2 half{o.size().x * 0.5f, o.size().y * 0.5f};
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

const ScrollView* scrollViewOn(const Object& o) {
  for (auto& c : o.components())
    if (auto* sv = dynamic_cast<const ScrollView*>(c.get()); sv && sv->enabled()) return sv;
  return nullptr;
}

// Depth-first in drawing order; the last hit is the topmost. A scroll view's content
// is hit only inside the viewport, and only its rows that show there are visited.
void hitWalk(Object& o, Vec2 p, Object*& best, std::size_t from = 0,
             std::size_t to = static_cast<std::size_t>(-1)) {
  if (!o.activeSelf() || o.destroyed()) return;
  const ScrollView* sv = scrollViewOn(o);
  bool catches = catchesClicks(o);
  bool inside = (catches || sv) && contains(o, p);
  if (inside && catches) best = &o;
  if (sv && !inside) return;
  const Object* content = sv ? sv->content() : nullptr;
  to = std::min(to, o.childCount());
  for (std::size_t i = from; i < to; ++i) {
    Object* ch = o.child(i);
    if (ch == content) {
      auto [a, b] = sv->visibleContentChildren();
      hitWalk(*ch, p, best, a, b);
    } else {
      hitWalk(*ch, p, best);
    }
  }
}

bool hasReceiver(const Object& o) {
  for (auto& c : o.components())
    if (c->enabled() && c->receivesClicks()) return true;
  return false;
}

// Buttons show the pointer; other receivers (cards) look the same either way.
bool showsPointerLook(const Object& o) {
  for (auto& c : o.components())
    if (c->enabled() && dynamic_cast<const Button*>(c.get())) return true;
  return false;
}

bool onCanvas(Vec2 p) {
  const Vec2 size = Engine::canvasSize();
  return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

bool inTree(const Object& o, const Object* target) {
  if (&o == target) return true;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (inTree(*o.child(i), target)) return true;
  return false;
}

// Beyond this many canvas units a held pointer drags instead of pressing.
constexpr float kDragSlop = 10;

// The nearest object at or above `o` with a component that `take` accepts.
template <class F>
Component* nearestUp(Object* o, F&& take) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->enabled() && take(*c)) return c.get();
  return nullptr;
}

void clickReceivers(Object& o) {
  std::vector<Component*> receivers;
  for (auto& c : o.components())
    if (c->enabled() && c->receivesClicks()) receivers.push_back(c.get());
  for (Component* c : receivers) c->onPointerClick();
}

}  // namespace

Object* Engine::hitTest(Vec2 canvasPoint) const {
  if (!scene_) return nullptr;
  Object* best = nullptr;
  hitWalk(scene_->root(), canvasPoint, best);
  return best;
}

Object* Engine::receiverAt(Vec2 canvasPoint) const {
  for (Object* o = hitTest(canvasPoint); o; o = o->parent())
    if (hasReceiver(*o)) return o;
  return nullptr;  // nothing under the pointer, or a panel that swallows it
}

Object* Engine::deliverClick(Vec2 canvasPoint) {
  focusOnPress(canvasPoint);
  Object* o = receiverAt(canvasPoint);
  if (o) clickReceivers(*o);
  return o;
}

void Engine::focusOnPress(Vec2 canvasPoint) {
  // A press on an entry field or slider focuses it; a press anywhere else ends editing.
  Object* hit = onCanvas(canvasPoint) ? hitTest(canvasPoint) : nullptr;
  Component* target =
      nearestUp(hit, [this](const Component& c) { return c.focusOnPointerDown() && canFocus(c); });
  if (target || focused_) setFocus(target);
}

void Engine::pointerDown(Vec2 canvasPoint, bool touch) {
  pointerHeld_ = true;
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  bool inside = onCanvas(canvasPoint);
  pressed_ = inside ? receiverAt(canvasPoint) : nullptr;
  pressInside_ = pressed_ != nullptr;
  pressShowsLook_ = pressed_ && showsPointerLook(*pressed_);
  if (pressShowsLook_ || hovered_) requestRedraw();
  hovered_ = nullptr;
  downPoint_ = canvasPoint;
  dragOffered_ = false;
  if (dragging_) dragging_->endDrag(canvasPoint);  // a lost release
  dragging_ = nullptr;
  focusOnPress(canvasPoint);
  if (!inside) return;
  Object* hit = hitTest(canvasPoint);  // after the focus change, which may hide things
  dragging_ = nearestUp(hit, [&](Component& c) { return c.beginDrag(canvasPoint, false); });
}

Object* Engine::pointerUp(Vec2 canvasPoint, bool touch) {
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  if (Component* d = dragging_) {
    dragging_ = nullptr;
    d->endDrag(canvasPoint);
  }
  Object* target = pressed_;
  bool shown = pressShowsLook_ && pressInside_;
  pointerHeld_ = false;
  pressed_ = nullptr;
  pressInside_ = pressShowsLook_ = false;
  if (shown) requestRedraw();
  Object* under = target && onCanvas(canvasPoint) ? receiverAt(canvasPoint) : nullptr;
  bool click = under && under == target;  // released elsewhere: cancelled
  if (click) clickReceivers(*under);
  refreshHover();
  return click ? under : nullptr;
}

void Engine::pointerMove(Vec2 canvasPoint, bool touch) {
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  if (pointerHeld_ && !dragging_ && !dragOffered_ &&
      std::hypot(canvasPoint.x - downPoint_.x, canvasPoint.y - downPoint_.y) > kDragSlop) {
    dragOffered_ = true;
    Object* hit = onCanvas(downPoint_) ? hitTest(downPoint_) : nullptr;
    dragging_ = nearestUp(hit, [&](Component& c) { return c.beginDrag(downPoint_, true); });
    if (dragging_ && pressed_) {
      // A drag is no press: the button under it is not pressed on release.
      if (pressShowsLook_ && pressInside_) requestRedraw();
      pressed_ = nullptr;
      pressInside_ = pressShowsLook_ = false;
    }
  }
  if (dragging_) dragging_->drag(canvasPoint);
  if (pressed_) {
    bool inside = onCanvas(canvasPoint) && receiverAt(canvasPoint) == pressed_;
    if (inside != pressInside_ && pressShowsLook_) requestRedraw();
    pressInside_ = inside;
  }
  refreshHover();
}

void Engine::pointerLeft() {
  mouseInside_ = false;
  if (pressInside_ && pressShowsLook_) requestRedraw();
  pressInside_ = false;
  refreshHover();
}

void Engine::refreshHover() {
  Object* now = nullptr;
  if (mouseInside_ && !pointerHeld_ && onCanvas(mouse_)) {
    Object* o = receiverAt(mouse_);
    if (o && showsPointerLook(*o)) now = o;
  }
  if (now == hovered_) return;
  hovered_ = now;
  requestRedraw();
}

void Engine::forgetPressIfGone() {
  if (pressed_ && !(scene_ && inTree(scene_->root(), pressed_))) {
    pressed_ = nullptr;
    pressInside_ = pressShowsLook_ = false;
  }
  if (hovered_ && !(scene_ && inTree(scene_->root(), hovered_))) hovered_ = nullptr;
}

void Engine::wheel(Vec2 canvasPoint, float steps) {
  if (!onCanvas(canvasPoint) || steps == 0 || !std::isfinite(steps)) return;
  nearestUp(hitTest(canvasPoint), [steps](Component& c) { return c.onWheel(steps); });
}

Engine::PointerLook Engine::pointerLook(const Object& o) const {
  if (pressed_ == &o) return pressInside_ ? PointerLook::Pressed : PointerLook::Normal;
  if (hovered_ == &o) return PointerLook::Hover;
  return PointerLook::Normal;
}

}  // namespace engine
