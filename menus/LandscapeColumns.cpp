#include "menus/LandscapeColumns.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ScrollView.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"

namespace menus {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// The height a panel may keep on the landscape canvas.
constexpr float kTallest = 700;
// Where the columns stand: below the title, a margin inside the panel's edges.
constexpr float kTitleRoom = 84;
// What stands in a column keeps this far from the panel's sides, and the columns this
// far apart.
constexpr float kSideRoom = 40, kMiddleRoom = 30;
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

// The horizontal extent of the pictures (buttons, fields, boxes) of an object and what
// lies under it, in its parent's units. A label's box is often far wider than its text.
void Span(const Object& o, float x, float& left, float& right) {
  const float half = o.size().x / 2;
  if (half > 0 && o.getComponent<engine::Image>() != nullptr) {
    left = std::min(left, x - half);
    right = std::max(right, x + half);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object& c = *o.child(i);
    Span(c, x + c.localPosition().x, left, right);
  }
}

// Whether an object is a plain widget (a button, a field, a mark) or a group of
// them: no picture on another picture, nothing scrolled.
bool Plain(const Object& o) {
  if (o.getComponent<engine::ScrollView>() != nullptr) return false;
  const bool picture = o.getComponent<engine::Image>() != nullptr;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object& c = *o.child(i);
    if (picture && c.getComponent<engine::Image>() != nullptr) return false;
    if (!Plain(c)) return false;
  }
  return true;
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
    Placed placed{c, c->localPosition(), c->size(), {}};
    for (std::size_t k = 0; k < c->childCount(); ++k) {
      Object* g = c->child(k);
      placed.inner.push_back({g, g->localPosition(), g->size()});
    }
    children_.push_back(std::move(placed));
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
      for (const Inner& c : p.inner) {
        c.object->setLocalPosition(c.position);
        c.object->setSize(c.size);
      }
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

  // Each column hangs from the top of the room under the title, a quarter of the
  // panel in from its side, as the scene put it within the column. A column of plain
  // buttons and fields keeps inside its half of the panel: it moves in where it would
  // reach past the half's sides, and where two such columns are wider than halves,
  // they share the panel's width as they need it and, where even that is too little,
  // their buttons and fields lose width and stand closer (their texts keep their
  // size). A label's box wider than such a column is narrowed.
  const float top = kLandscapePanelHeight / 2 - kTitleRoom;
  const float inner = kLandscapePanelWidth / 2 - kSideRoom, half = inner - kMiddleRoom / 2;
  constexpr float kUnbounded = std::numeric_limits<float>::max();
  struct Column {
    std::size_t from, to;
    float high = std::numeric_limits<float>::lowest();
    float left = 0, right = 0;  // the pictures' extent, as the scene put them
    bool plain = true;          // its pictures are buttons and fields alone
    float centre = 0, squeeze = 1, room = kUnbounded;
  };
  Column halves[2] = {{0, cut}, {cut, parts.size()}};
  for (int k = 0; k < 2; ++k) {
    Column& c = halves[k];
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (std::size_t i = c.from; i < c.to; ++i) {
      const Object& o = *parts[i].placed->object;
      c.high = std::max(c.high, parts[i].high);
      Span(o, parts[i].placed->position.x, left, right);
      if (!Plain(o)) c.plain = false;
    }
    if (left <= right) c.left = left, c.right = right;
    c.centre = (k == 0 ? -1 : 1) * kLandscapePanelWidth / 4;
  }
  const float needL = halves[0].right - halves[0].left, needR = halves[1].right - halves[1].left;
  if (needL <= half && needR <= half) {
    for (int k = 0; k < 2; ++k) {
      Column& c = halves[k];
      if (!c.plain) continue;
      const float lo = k == 0 ? -inner : kMiddleRoom / 2, hi = lo + half;
      if (c.centre + c.left < lo) c.centre = lo - c.left;
      if (c.centre + c.right > hi) c.centre = hi - c.right;
      c.room = half;
    }
  } else if (halves[0].plain && halves[1].plain) {
    // Side by side in the panel's width, the pair in the middle.
    const float width = 2 * inner - kMiddleRoom;
    const float squeeze = std::min(1.0f, width / (needL + needR));
    float at = -((needL + needR) * squeeze + kMiddleRoom) / 2;
    for (Column& c : halves) {
      const float need = (c.right - c.left) * squeeze;
      c.squeeze = squeeze;
      c.centre = at + need / 2 - (c.left + c.right) / 2 * squeeze;
      c.room = std::max(need, half);
      at += need + kMiddleRoom;
    }
  }
  for (const Column& c : halves) {
    for (std::size_t i = c.from; i < c.to; ++i) {
      const Placed& p = *parts[i].placed;
      // Buttons and fields lose width; marks keep their shape.
      const bool picture = p.object->getComponent<engine::Image>() != nullptr;
      const bool narrows = p.object->getComponent<engine::Button>() != nullptr ||
                           p.object->getComponent<engine::TextEntry>() != nullptr;
      const float squeeze = narrows ? c.squeeze : 1;
      p.object->setSize(picture             ? Vec2{p.size.x * squeeze, p.size.y}
                        : p.size.x > c.room ? Vec2{c.room, p.size.y}
                                            : p.size);
      for (const Inner& in : p.inner) {
        in.object->setSize({in.size.x * squeeze, in.size.y});
        in.object->setLocalPosition({in.position.x * squeeze, in.position.y, in.position.z});
      }
      p.object->setLocalPosition(
          {c.centre + p.position.x * c.squeeze, p.position.y - c.high + top, p.position.z});
    }
  }
}

}  // namespace menus
