// A scene object: a named node with a tag, ordered children (the drawing order),
// an active flag, a local transform, a rectangle size and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Scene;

class Object {
 public:
  explicit Object(std::string name, Scene* scene = nullptr);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  Scene* scene() const { return scene_; }

  // Tree. Children are drawn in order, so the last child is drawn on top.
  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t i) const { return children_[i].get(); }
  Object* addChild(std::string name);  // appended as last child
  void setParent(Object* newParent);   // moves this object, appended last
  void bringToFront();                 // last among its siblings
  int siblingIndex() const;
  // Path of names from the scene root, "Root/Panel/Label"; the root's own name is
  // left out, so objects are addressed as "Panel/Label".
  std::string path() const;

  // Active flag: activeSelf is this object's own flag; visible() is true only when
  // it and every ancestor are active.
  bool activeSelf() const { return active_; }
  void setActive(bool on);
  bool visible() const;

  // Local transform, in the parent's units. Scale is per axis; the game keeps it uniform.
  Vec3 localPosition() const { return position_; }
  void setLocalPosition(Vec3 p);
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s);
  void setLocalScale(float s) { setLocalScale(Vec3{s, s, s}); }
  Quat localRotation() const { return rotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return rotation_.toEuler(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
  Quat rotation() const;         // world rotation
  void setRotation(Quat world);  // sets the local rotation that gives this world rotation
  Vec3 eulerAngles() const { return rotation().toEuler(); }

  // Rectangle of the object, centred on its position, in its own local units.
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);

  // Map from local units to canvas units (orthographic view of the 3D transform).
  Affine worldMatrix() const;
  Vec2 worldCenter() const { return worldMatrix().apply({0, 0}); }
  // Uniform scale from local units to canvas units along x (for text and sprite sizes).
  float worldScale() const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object's component, else the first found depth-first among its
  // descendants, active or not.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Lookup below this object. find: a path of child names "A/B"; findDescendant:
  // the first object of that name depth-first (this object included).
  Object* find(std::string_view path) const;
  Object* findDescendant(std::string_view name) const;
  void findWithTag(std::string_view tag, std::vector<Object*>& out) const;

  // Deep copy (children and cloneable components) appended under newParent.
  Object* clone(Object* newParent) const;
  // Removed at the end of the frame, with its children.
  void destroy();
  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  void setSceneRecursive(Scene* s);
  std::unique_ptr<Object> detach();
  std::unique_ptr<Object> cloneDetached() const;
  void redrawIfShown() const;
  void childrenChanged();  // tells this object's components (layouts)
  void tellParent() {
    if (parent_) parent_->childrenChanged();
  }

  std::string name_, tag_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  Vec3 position_{};
  Vec3 scale_{1, 1, 1};
  Quat rotation_{};
  Vec2 size_{0, 0};
};

}  // namespace engine
