/*
 * Keeps the scene tree: each node owns its children and components and points back at its parent
 * and scene. Setters for transform, size and active flag leave early on an equal value, so
 * repeated calls cost no redraw. Moves and copies put lists and parent links right before any hook
 * runs, and only then wake the subtree in an awake scene. World transforms are not cached: each
 * query multiplies the local matrices along the chain of parents.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "platform/Log.h"

namespace engine {

namespace {

// 3D affine map (3x3 linear part, column-major axes, plus translation). The 2D
// world matrix is its orthographic view, so rotations about x and y foreshorten.
struct Mat34 {
  Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1}, t{};

  Vec3 applyDir(Vec3 v) const {
    return {ax.x * v.x + ay.x * v.y + az.x * v.z, ax.y * v.x + ay.y * v.y + az.y * v.z,
            ax.z * v.x + ay.z * v.y + az.z * v.z};
  }
  Mat34 operator*(const Mat34& o) const {
    Vec3 tt = applyDir(o.t);
    // The result applies o first, so o's translation goes through this linear part before t is
    // added.
    return {applyDir(o.ax), applyDir(o.ay), applyDir(o.az), {tt.x + t.x, tt.y + t.y, tt.z + t.z}};
  }
};

Vec3 scaled(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Scaling the rotated axes means scale acts first, along the object's own axes, then rotation,
// then position.
Mat34 localMatrix(const Vec3& pos, const Quat& rot, const Vec3& scale) {
  Mat34 m;
  m.ax = scaled(rot.rotate({1, 0, 0}), scale.x);
  m.ay = scaled(rot.rotate({0, 1, 0}), scale.y);
  m.az = scaled(rot.rotate({0, 0, 1}), scale.z);
  m.t = pos;
  return m;
}

Quat normalized(Quat q) {
  float n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  // Written as a negated test so that NaN also fails it; such input, like a near-zero length,
  // becomes no rotation.
  if (!(n2 > 1e-12f) || !std::isfinite(n2)) return Quat::identity();
  // A nearly unit quaternion comes back bit for bit, so setting a stored rotation again compares
  // equal in setLocalRotation.
  if (std::abs(n2 - 1) < 1e-6f) return q;
  float inv = 1 / std::sqrt(n2);
  return {q.w * inv, q.x * inv, q.y * inv, q.z * inv};
}

bool findPath(const Object& from, std::string_view path, Object*& out) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) {
    out = const_cast<Object*>(&from);
    return true;
  }
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // The rest keeps its slash, which the next level strips: "A/B" splits into "A" and "/B", and
  // "A/" still finds A.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  // Siblings may share a name; try each so that "A/B" finds B under any A.
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    Object* c = from.child(i);
    if (c->name() == head && findPath(*c, rest, out)) return true;
  }
  return false;
}

Mat34 worldMatrix3(const Object& o) {
  Mat34 local = localMatrix(o.localPosition(), o.localRotation(), o.localScale());
  // A parent at x = 10 with scale 2 and a child at x = 5 give 10 + 2 * 5 = 20.
  return o.parent() ? worldMatrix3(*o.parent()) * local : local;
}

}  // namespace

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

Object::~Object() = default;

void Object::redrawIfShown() const {
  if (visible()) Engine::requestRedraw();
}

void Object::childrenChanged() {
  // Indexing with the size read anew each round keeps the loop valid if a hook adds a component
  // here.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onChildrenChanged();
}

Object* Object::addChild(std::string name) {
  auto child = std::make_unique<Object>(std::move(name), scene_);
  child->parent_ = this;
  Object* raw = child.get();
  children_.push_back(std::move(child));
  childrenChanged();
  return raw;
}

// Hands ownership to the caller and calls no hooks; setParent tells the old parent once the move
// is complete. Null for an object without a parent.
std::unique_ptr<Object> Object::detach() {
  if (!parent_) return nullptr;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  if (it == sib.end()) return nullptr;
  std::unique_ptr<Object> self = std::move(*it);
  sib.erase(it);
  parent_ = nullptr;
  return self;
}

void Object::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setSceneRecursive(s);
}

void Object::setParent(Object* newParent) {
  if (!newParent || !parent_) {
    platform::logLine("Object::setParent: an object needs a parent and a new parent: " + name_);
    return;
  }
  // Walking up from the new parent finds this object if the move would close a loop, which would
  // cut the subtree off from the root.
  for (const Object* p = newParent; p; p = p->parent_) {
    if (p == this) {
      platform::logLine("Object::setParent: cannot move " + name_ + " below itself");
      return;
    }
  }
  // Taken before the move, since leaving a visible place needs a redraw even when the new place is
  // hidden.
  bool wasShown = visible();
  if (scene_) ++scene_->hierarchyVersion_;
  // detach() clears parent_, so the old parent is kept here for its hook.
  Object* oldParent = parent_;
  std::unique_ptr<Object> self = detach();
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  oldParent->childrenChanged();
  if (newParent != oldParent) newParent->childrenChanged();
  if (scene_ != newParent->scene_) {
    setSceneRecursive(newParent->scene_);
    if (scene_ && scene_->awake()) scene_->awakeSubtree(*this);
  }
  if (wasShown || visible()) Engine::requestRedraw();
}

void Object::bringToFront() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  if (sib.back().get() == this) return;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  // Moves one element to the end and keeps the others in order: A B C D with B chosen becomes A C
  // D B.
  std::rotate(it, it + 1, sib.end());
  parent_->childrenChanged();
  redrawIfShown();
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

std::string Object::path() const {
  // The root yields an empty path, so its children start with their own name and no slash.
  if (!parent_) return {};
  std::string parentPath = parent_->path();
  return parentPath.empty() ? name_ : parentPath + "/" + name_;
}

void Object::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (scene_) ++scene_->hierarchyVersion_;
  tellParent();
  // Asks the parent, not this object: after switching off, visible() here is already false, yet
  // the picture has changed.
  if (!parent_ || parent_->visible()) Engine::requestRedraw();
}

bool Object::visible() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::setLocalPosition(Vec3 p) {
  if (p == position_) return;
  position_ = p;
  redrawIfShown();
}

void Object::setLocalScale(Vec3 s) {
  if (s == scale_) return;
  scale_ = s;
  // Scale and size are reported to the parent, position and rotation are not, so a hook that only
  // places children does not trigger itself.
  tellParent();
  redrawIfShown();
}

void Object::setLocalRotation(Quat q) {
  q = normalized(q);
  if (q == rotation_) return;
  rotation_ = q;
  redrawIfShown();
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * rotation_ : rotation_; }

void Object::setRotation(Quat world) {
  world = normalized(world);
  // From world = parent * local follows local = inverse(parent) * world. With the parent at 30
  // degrees about z and 90 wanted, the local angle is 60.
  setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Object::setSize(Vec2 s) {
  if (s.x == size_.x && s.y == size_.y) return;
  size_ = s;
  tellParent();
  redrawIfShown();
}

Affine Object::worldMatrix() const {
  Mat34 m = worldMatrix3(*this);
  // Dropping the z components gives the foreshortening: turned 60 degrees about y, the x axis
  // keeps cos 60 = 0.5 of its width.
  return {m.ax.x, m.ax.y, m.ay.x, m.ay.y, m.t.x, m.t.y};
}

float Object::worldScale() const {
  Affine m = worldMatrix();
  // Length of the local x axis on the canvas: scale 2 turned 90 degrees about z gives a = 0, b =
  // 2, so still 2. A turn about y shrinks it.
  return std::hypot(m.a, m.b);
}

void Object::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // The reference stays good after the move, because only the owning pointer changes hands.
  Component& ref = *c;
  components_.push_back(std::move(c));
  redrawIfShown();
  if (scene_ && scene_->awake()) scene_->awakeComponent(ref);
}

Object* Object::find(std::string_view path) const {
  // An empty path finds nothing, while "/" passes this test and yields this object itself.
  if (path.empty()) return nullptr;
  Object* out = nullptr;
  return findPath(*this, path, out) ? out : nullptr;
}

Object* Object::findDescendant(std::string_view name) const {
  if (name_ == name) return const_cast<Object*>(this);
  for (auto& c : children_)
    if (Object* o = c->findDescendant(name)) return o;
  return nullptr;
}

void Object::findWithTag(std::string_view tag, std::vector<Object*>& out) const {
  if (tag.empty()) return;
  // Matches are appended parent before children, and out is not cleared first.
  if (tag_ == tag) out.push_back(const_cast<Object*>(this));
  for (auto& c : children_) c->findWithTag(tag, out);
}

std::unique_ptr<Object> Object::cloneDetached() const {
  // With no scene set, attach() wakes nothing while the copy is being built. The destroyed mark is
  // not copied.
  auto copy = std::make_unique<Object>(name_, nullptr);
  copy->tag_ = tag_;
  copy->active_ = active_;
  copy->position_ = position_;
  copy->scale_ = scale_;
  copy->rotation_ = rotation_;
  copy->size_ = size_;
  for (auto& c : components_) {
    // A component whose clone() gives null is left out of the copy.
    if (auto cc = c->clone()) {
      cc->enabled_ = c->enabled_;
      copy->attach(std::move(cc));
    }
  }
  for (auto& ch : children_) {
    auto cc = ch->cloneDetached();
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

Object* Object::clone(Object* newParent) const {
  // Without a given parent the copy becomes the last sibling of the original.
  if (!newParent) newParent = parent_;
  if (!newParent) {
    platform::logLine("Object::clone: no parent for the copy of " + name_);
    return nullptr;
  }
  // Built whole before it joins the scene, so awake() sees the complete copy.
  std::unique_ptr<Object> copy = cloneDetached();
  Object* raw = copy.get();
  raw->parent_ = newParent;
  newParent->children_.push_back(std::move(copy));
  newParent->childrenChanged();
  // The whole subtree needs its scene pointer before awakeSubtree runs on it.
  raw->setSceneRecursive(newParent->scene_);
  if (raw->scene_ && raw->scene_->awake()) raw->scene_->awakeSubtree(*raw);
  raw->redrawIfShown();
  return raw;
}

void Object::destroy() {
  if (destroyed_) return;
  if (!parent_) {
    platform::logLine("Object::destroy: a scene root is removed with its scene: " + name_);
    return;
  }
  // Only marks the object: it stays in its parent's list with its links intact, and a second call
  // returns early. The mark is set before the parent's hook, so a layout can already see it.
  destroyed_ = true;
  if (scene_) {
    scene_->destroyPending_ = true;
    ++scene_->hierarchyVersion_;
  }
  tellParent();
  redrawIfShown();
}

}  // namespace engine
