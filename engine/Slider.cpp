/*
 * Keeps one number inside a range; keys, presses and drags all change it through setValue, which
 * normalizes, drops non-changes, asks for a redraw and then calls the listeners. Changes of range
 * or rounding renormalize the stored value without calling them. Pointer input is first turned
 * into a value by valueAt.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

void Slider::redraw() const {
  if (attached() && object().visible()) Engine::requestRedraw();
}

float Slider::normalize(float v) const {
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, min_, max_);
  // A range that holds no whole number at all keeps the value as it is, inside it.
  if (whole_ && std::ceil(min_) <= max_) {
    // In a range of 0.4 to 2.6, the value 0.4 rounds to 0 and is lifted to 1, while 2.6 rounds to
    // 3 and drops to 2.
    v = std::round(v);
    // Rounding can leave a fractional range; stay inside it.
    if (v < min_) v = std::ceil(min_);
    if (v > max_) v = std::floor(max_);
  }
  return v;
}

void Slider::setRange(float min, float max) {
  if (!(std::isfinite(min) && std::isfinite(max))) return;
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  value_ = normalize(value_);
  redraw();
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  value_ = normalize(value_);
  redraw();
}

void Slider::setValue(float v, bool notify) {
  v = normalize(v);
  // Compared after rounding, so a drag within one whole number calls nobody.
  if (v == value_) return;
  value_ = v;
  redraw();
  if (!notify) return;
  // A copy, so that a listener may add or clear listeners while the loop runs.
  std::vector<std::function<void(float)>> run = listeners_;
  for (auto& fn : run)
    if (fn) fn(value_);
}

void Slider::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  redraw();
}

void Slider::setColors(Color track, Color fill, Color handle) {
  track_ = track;
  fill_ = fill;
  handle_ = handle;
  redraw();
}

void Slider::setHandleSize(float s) {
  handleSize_ = s;
  redraw();
}

float Slider::fraction() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

float Slider::valueAt(Vec2 canvasPoint) const {
  if (!attached()) return value_;
  Affine inv;
  if (!object().worldMatrix().invert(inv)) return value_;
  // The handle's centre travels between the track's ends less half a handle.
  float half = std::max(1.0f, object().size().x / 2 - handleSize_ / 2);
  // A track 444 wide with a handle of 44 gives half = 200; local x = 100 is then 300 / 400 = 0.75
  // of the range. The minimum of 1 above keeps the divisor from reaching zero on a narrow track.
  float t = (inv.apply(canvasPoint).x + half) / (2 * half);
  return min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_);
}

bool Slider::onKey(const KeyPress& k) {
  if (!interactable_ || k.ctrl) return false;
  float step = whole_ ? 1 : (max_ - min_) / 10;
  switch (k.key) {
    case Key::Left:
      setValue(value_ - step);
      return true;
    case Key::Right:
      setValue(value_ + step);
      return true;
    case Key::Home:
      setValue(min_);
      return true;
    case Key::End:
      setValue(max_);
      return true;
    default:
      return false;
  }
}

bool Slider::beginDrag(Vec2 canvasPoint, bool moved) {
  if (!interactable_ || moved) return false;
  setValue(valueAt(canvasPoint));
  return true;
}

void Slider::drag(Vec2 canvasPoint) {
  if (interactable_) setValue(valueAt(canvasPoint));
}

// Listeners are copied too, so a change in the copy calls the same functions.
std::unique_ptr<Component> Slider::clone() const {
  auto s = std::make_unique<Slider>();
  s->min_ = min_;
  s->max_ = max_;
  s->value_ = value_;
  s->whole_ = whole_;
  s->interactable_ = interactable_;
  s->listeners_ = listeners_;
  s->track_ = track_;
  s->fill_ = fill_;
  s->handle_ = handle_;
  s->handleSize_ = handleSize_;
  return s;
}

}  // namespace engine
