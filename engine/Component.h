// Base of everything attached to a scene object: widgets, controllers and small behaviours.
#pragma once

#include <memory>

namespace engine {

class Object;
class Sequence;
class JsonWriter;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  bool attached() const { return object_ != nullptr; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);  // a visible change when a widget is switched

  // Hooks the engine calls. awake: once, when the scene has been built (or at once
  // for a component added to a live scene). start: once, before the first update
  // of a component whose object is visible. update: every frame while visible.
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDestroy() {}

  // Pointer clicks: the engine delivers a click to the topmost visible object under
  // the pointer that carries a component answering true here (or whose ancestor does).
  virtual bool receivesClicks() const { return false; }
  virtual void onPointerClick() {}

  // Copy for Object::clone; components that return nullptr are not copied.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

  // A scene controller writes its state for the automation driver's `state`.
  virtual void writeState(JsonWriter&) const {}

  // Hands a timed sequence to the scene's scheduler. Its first stretch, up to its
  // first wait, runs inside this call. It is dropped when the scene is left.
  void startSequence(Sequence sequence);

 private:
  friend class Object;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  friend class Scene;
};

}  // namespace engine
