// A horizontal slider over [minValue, maxValue]. A press on the track moves the
// handle there and a drag follows the pointer; with the focus, Left and Right step
// it by one (Home and End: to the ends). With whole numbers (the default) every
// value is rounded to an integer. The object's rectangle is the track's area.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);  // the value is kept within it (silently)
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); notify: the listeners hear
  // of a change.
  void setValue(float v, bool notify = true);
  void addValueListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void clearListeners() { listeners_.clear(); }

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  // The look: track, the part of it below the value, and the handle.
  Color trackColor() const { return track_; }
  Color fillColor() const { return fill_; }
  Color handleColor() const { return handle_; }
  void setColors(Color track, Color fill, Color handle);
  float handleSize() const { return handleSize_; }  // local units (diameter)
  void setHandleSize(float s);

  // 0..1 along the track; and the value at a canvas point (on the track's line).
  float fraction() const;
  float valueAt(Vec2 canvasPoint) const;

  bool receivesClicks() const override { return true; }
  bool focusable() const override { return interactable_; }
  bool focusOnPointerDown() const override { return true; }
  bool onKey(const KeyPress& k) override;
  bool beginDrag(Vec2 canvasPoint, bool moved) override;
  void drag(Vec2 canvasPoint) override;
  std::unique_ptr<Component> clone() const override;

 private:
  float normalize(float v) const;
  void redraw() const;

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = true;
  bool interactable_ = true;
  std::vector<std::function<void(float)>> listeners_;
  Color track_{70, 76, 84, 255}, fill_{232, 186, 72, 255}, handle_{250, 250, 250, 255};
  float handleSize_ = 44;
};

}  // namespace engine
