// Base of everything attached to a scene object: widgets, controllers and small behaviours.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

class Object;
class Sequence;

class Component {
 public:
  virtual ~Component();  // the engine forgets it (focus, drag, layout)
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
  // The canvas changed with the window's shape (engine/Canvas.h): called on every
  // component of the scene, hidden ones too, in tree order, at the start of a frame.
  // Scenes are built for the canvas in force, so a new scene is not told.
  virtual void onCanvasChanged() {}

  // Pointer clicks: the engine delivers a click to the topmost visible object under
  // the pointer that carries a component answering true here (or whose ancestor does).
  virtual bool receivesClicks() const { return false; }
  virtual void onPointerClick() {}

  // Keyboard focus. The engine hands the focused widget the keys and text of each
  // frame first; a key it does not use goes on to the scene's keyboard navigation
  // (Scene::setKeyboardNavigation). focusable: can take the focus now (a visible,
  // enabled, interactable widget). focused(): holds the engine's focus now.
  virtual bool focusable() const { return false; }
  virtual bool focusOnPointerDown() const { return false; }  // entry fields, sliders
  virtual bool wantsTextInput() const { return false; }
  virtual bool onKey(const KeyPress&) { return false; }  // true: the key was used
  virtual void onTextInput(std::string_view /*utf8*/) {}
  virtual void onTextEditing(std::string_view /*composition*/) {}
  virtual void onFocusChanged(bool /*focused*/) {}
  bool focused() const;
  // A descendant of this object took the focus (a scroll view brings it into view).
  virtual void reveal(const Object& /*descendant*/) {}

  // Pointer drags: on a press the engine offers the drag to the components of the
  // object under the pointer and of its ancestors, nearest first (moved = false);
  // once the held pointer has moved a few units, again (moved = true), and a drag
  // taken then cancels the press. The taker gets every move and the release.
  virtual bool beginDrag(Vec2 /*canvasPoint*/, bool /*moved*/) { return false; }
  virtual void drag(Vec2 /*canvasPoint*/) {}
  virtual void endDrag(Vec2 /*canvasPoint*/) {}
  // Mouse wheel over the object or a descendant; true: used.
  virtual bool onWheel(float /*steps*/) { return false; }

  // A child of this object was added, removed, moved, shown, hidden or resized.
  virtual void onChildrenChanged() {}
  // Run by Engine::flushLayout for a component that asked with Engine::requestLayout.
  virtual void performLayout() {}

  // Copy for Object::clone; components that return nullptr are not copied.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

  // A scene controller writes its state for the automation driver's `state`.
  // It fills `out`, an empty object, with its fields (engine/Json.h).
  virtual void writeState(nlohmann::ordered_json& /*out*/) const {}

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
