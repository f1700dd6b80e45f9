#include "menus/LandscapeColumns.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace menus {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// The height a panel may keep on the landscape canvas.
constexpr float kTallest = 700;
// Where the columns stand: below the title, a margin inside the panel's edges.
constexpr float kTitleRoom = 84;
// A cut between the columns needs this much room between the parts above and below:
// a caption stays with what it captions.
constexpr float kLeastGap = 6;

bool Kept(const Object& o) {
  // The dim layer spans the window wherever the panel is.
  return o.name() == "DimLayer";
}

// The vertical extent of an object and what lies under it, in its parent's units.
void Extent(const Object& o, float y, float& low, float& high) {
  const float half = o.size().y / 2;
  if (half > 0) {
    low = std::min(low, y - half);
    high = std::max(high, y + half);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object& c = *o.child(i);
    Extent(c, y + c.localPosition().y, low, high);
  }
}

}  // namespace

void LandscapeColumns::remember() {
  if (remembered_ || !attached()) return;
  remembered_ = true;
  Object& panel = object();
  position_ = panel.localPosition();
  size_ = panel.size();
  for (std::size_t i = 0; i < panel.childCount(); ++i) {
    Object* c = panel.child(i);
    children_.push_back({c, c->localPosition(), c->size()});
  }
}

void LandscapeColumns::arrange() {
  if (!attached()) return;
  remember();
  Object& panel = object();
  const bool landscape = engine::Engine::canvas().landscape();
  panel.setLocalPosition(landscape ? Vec3{position_.x, 0, position_.z} : position_);
  const bool columns = landscape && size_.y > kTallest;
  panel.setSize(columns ? Vec2{kLandscapePanelWidth, kLandscapePanelHeight} : size_);
  if (!columns) {
    for (const Placed& p : children_) {
      p.object->setLocalPosition(p.position);
      p.object->setSize(p.size);
    }
    return;
  }

  // The children's extents as the scene put them; the title is the label at the top.
  struct Part {
    const Placed* placed;
    float low, high;
  };
  std::vector<Part> parts;
  const Placed* title = nullptr;
  const std::string titleName = panel.name() + "Title";
  for (const Placed& p : children_) {
    if (p.object->name() == titleName) {
      title = &p;
    } else if (p.object->name() == "PanelFace") {
      p.object->setSize({kLandscapePanelWidth, kLandscapePanelHeight});
    } else if (!Kept(*p.object) &&
               std::find(leftOut_.begin(), leftOut_.end(), p.object) == leftOut_.end()) {
      float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
      Extent(*p.object, p.position.y, low, high);
      if (low > high) low = high = p.position.y;
      parts.push_back({&p, low, high});
    }
  }
  if (title != nullptr)
    title->object->setLocalPosition({0, kLandscapePanelHeight / 2 - kTitleRoom / 2 - 4, 0});

  // The cut between the two columns where no part spans it and the taller column is
  // the lowest: between two parts, in the scene's order from the top.
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return a.high != b.high ? a.high > b.high : a.low > b.low;
  });
  float best = std::numeric_limits<float>::max();
  std::size_t cut = parts.size();
  float reach = std::numeric_limits<float>::max();  // the lowest point of the parts above
  for (std::size_t i = 1; i < parts.size(); ++i) {
    reach = std::min(reach, parts[i - 1].low);
    if (parts[i].high > reach - kLeastGap) continue;  // overlaps or touches a part above
    float topLow = reach, bottomHigh = std::numeric_limits<float>::lowest(),
          bottomLow = std::numeric_limits<float>::max();
    for (std::size_t j = i; j < parts.size(); ++j) {
      bottomHigh = std::max(bottomHigh, parts[j].high);
      bottomLow = std::min(bottomLow, parts[j].low);
    }
    const float tallest = std::max(parts[0].high - topLow, bottomHigh - bottomLow);
    if (tallest < best) {
      best = tallest;
      cut = i;
    }
  }

  // Each column hangs from the top of the room under the title.
  const float top = kLandscapePanelHeight / 2 - kTitleRoom, columnX = kLandscapePanelWidth / 4;
  auto place = [&](std::size_t from, std::size_t to, float x) {
    float high = std::numeric_limits<float>::lowest();
    for (std::size_t i = from; i < to; ++i) high = std::max(high, parts[i].high);
    for (std::size_t i = from; i < to; ++i) {
      const Placed& p = *parts[i].placed;
      p.object->setLocalPosition({p.position.x + x, p.position.y - high + top, p.position.z});
    }
  };
  place(0, cut, -columnX);
  place(cut, parts.size(), columnX);
}

}  // namespace menus
