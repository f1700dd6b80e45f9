// A launcher panel on the landscape canvas (wider than tall): a panel too tall for it
// stands in two columns side by side under its title, its upper part on the left and
// its lower part on the right; a lower one only moves to the middle. On the portrait
// canvas everything stands where the scene put it.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Object;
}

namespace menus {

// The landscape panel of a screen: the canvas (1280 x 720) less a margin.
inline constexpr float kLandscapePanelWidth = 1260, kLandscapePanelHeight = 700;

class LandscapeColumns : public engine::Component {
 public:
  void awake() override { arrange(); }
  void onCanvasChanged() override { arrange(); }

  // Lays the panel out for the canvas in force.
  void arrange();
  // A child that takes no room in either column (a hidden row template): it stays.
  void leaveOut(const engine::Object* child) { leftOut_.push_back(child); }

 private:
  struct Inner {
    engine::Object* object;
    engine::Vec3 position;
    engine::Vec2 size;
  };
  struct Placed {
    engine::Object* object;
    engine::Vec3 position;
    engine::Vec2 size;
    std::vector<Inner> inner;  // its children, which narrow with it
  };
  void remember();

  bool remembered_ = false;
  engine::Vec3 position_{};
  engine::Vec2 size_{};
  std::vector<Placed> children_;  // as the scene put them
  std::vector<const engine::Object*> leftOut_;
};

}  // namespace menus
