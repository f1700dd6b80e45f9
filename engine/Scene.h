// A scene: a tree of objects under one root, with its own scheduler of timed
// sequences. Scenes are built by a builder function when opened by number.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Scene {
 public:
  Scene(int number, std::string name);
  ~Scene();  // drops the sequences first, then the objects
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int number() const { return number_; }
  const std::string& name() const { return name_; }
  Object& root() { return *root_; }
  const Object& root() const { return *root_; }
  Scheduler& scheduler() { return scheduler_; }

  // The component whose state the automation driver reports (`state`).
  Component* controller() const { return controller_; }
  void setController(Component* c) { controller_ = c; }

  // An object whose image a window back-end stretches over the whole window, the
  // bars beside the canvas included, in place of its own rectangle (a table cloth
  // on a landscape window). Compared, never followed: nullptr for none. It is painted
  // at half the window's resolution and stretched back smoothly, so it suits gentle
  // pictures such as a lit cloth.
  const Object* backdrop() const { return backdrop_; }
  void setBackdrop(const Object* o) { backdrop_ = o; }

  // Keyboard navigation of a screen: with it on, Tab and Shift+Tab move the engine's
  // focus through the visible, interactable buttons, fields and sliders in tree order,
  // Return presses a focused button, and Escape calls the back handler. Off by
  // default, so scenes with keyboard handling of their own are left alone.
  bool keyboardNavigation() const { return keyboardNavigation_; }
  void setKeyboardNavigation(bool on) { keyboardNavigation_ = on; }
  const std::function<void()>& backHandler() const { return back_; }
  void setBackHandler(std::function<void()> fn) { back_ = std::move(fn); }

  // Lookups over the whole scene. findObject takes a path from the root ("A/B") or,
  // when no such path exists, the first object of that name anywhere.
  Object* findObject(std::string_view pathOrName) const;
  std::vector<Object*> findWithTag(std::string_view tag) const;

  // Engine hooks.
  void awakeAll();                    // awake() on every component, tree order
  void updateAll();                   // start() where due, then update(), on visible objects
  void removeDestroyed();             // end of frame
  void awakeComponent(Component& c);  // for components added to a live scene
  void canvasChangedAll();            // onCanvasChanged() on every component, tree order
  bool awake() const { return awake_; }
  void awakeSubtree(Object& o);  // awake() below o, tree order (moved or cloned objects)

 private:
  friend class Object;
  void collectRunnable(Object& o);
  void collectMarked(Object& o, std::vector<Object*>& out);

  int number_;
  std::string name_;
  Scheduler scheduler_;
  std::unique_ptr<Object> root_;
  Component* controller_ = nullptr;
  const Object* backdrop_ = nullptr;
  bool keyboardNavigation_ = false;
  std::function<void()> back_;
  bool awake_ = false;
  bool destroyPending_ = false;  // some object waits for removeDestroyed
  // Counts changes that can hide an object (active flags, moves, removals), so
  // updateAll walks to the root only for components of a changed hierarchy.
  std::uint64_t hierarchyVersion_ = 0;
  std::vector<Component*> runnable_;  // reused by updateAll
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
