// The engine: scenes by number, the frame loop, time, input dispatch and redraws.
// One Engine exists at a time; game code reaches it through Engine::instance().
// Defined in Engine.cpp (scenes, frames, time), Pointer.cpp (hit tests, presses,
// drags, hover, wheel) and Focus.cpp (keyboard focus and its scopes).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

class Engine {
 public:
  // The portrait canvas, origin at the centre, y up. A window wider than tall takes
  // the landscape one instead (engine/Canvas.h): ask canvas() for the one in force.
  static constexpr float kCanvasWidth = kPortraitCanvas.width;
  static constexpr float kCanvasHeight = kPortraitCanvas.height;

  explicit Engine(std::unique_ptr<Backend> backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& instance();  // the live engine; aborts when there is none
  static Engine* instanceOrNull();

  Backend& backend() { return *backend_; }

  // The canvas in force: chosen from the back-end's drawable area at the start of
  // every frame and when a scene opens (a scene registered without landscape always
  // has the portrait one). A change under an open scene reaches every component of
  // it through Component::onCanvasChanged before the frame's input. Without a live
  // engine, the portrait canvas.
  static Canvas canvas();
  static Vec2 canvasSize() { return canvas().size(); }

  // `landscape`: the builder arranges the scene for the landscape canvas too, which
  // a window wider than tall then gets; other scenes keep the portrait canvas.
  void registerScene(int number, std::string name, SceneBuilder builder, bool landscape = false);
  bool hasScene(int number) const { return scenes_.count(number) != 0; }
  // Opens scene `number` at the end of the current frame (at once before the first frame).
  void loadScene(int number);
  Scene* activeScene() const { return scene_.get(); }

  // One frame: clock, events, start/update, sequences, end-of-frame work, and a
  // render when something changed.
  void runFrame();
  // Frames until quit(): paced to the display and sleeping while nothing is due.
  // `betweenFrames` runs on this thread before each frame, and once more after a
  // frame that quit (the automation driver, which then answers the command it ran).
  int run(const std::function<void()>& betweenFrames = {});
  // After a frame: whether the next one is due at the display's pace (busy), else
  // the seconds of real time until a wait or a pump is due (negative: none is, the
  // next frame waits for an event). Engine::run sleeps by it; a loop of the host's
  // (the browser's animation frames) pauses by it.
  struct NextFrame {
    bool busy = true;
    double due = -1;
  };
  NextFrame nextFrame() const;
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Input injection, handled in the next frame (used by the back-end and automation).
  void pushEvent(InputEvent e);

  // Pointer input in canvas units, as the back-end's mouse and fingers give it. A
  // receiver takes the click when the pointer goes down over it and comes up over
  // it again; coming up anywhere else cancels the press. Points outside the canvas
  // (on the bars) reach nothing. `touch`: a finger, which never hovers.
  void pointerDown(Vec2 canvasPoint, bool touch = false);
  Object* pointerUp(Vec2 canvasPoint, bool touch = false);  // the receiver that took it
  void pointerMove(Vec2 canvasPoint, bool touch = false);
  void pointerLeft();  // the mouse left the window
  // A press and a release at one point, hit-tested like a mouse click (focusing an
  // entry field or slider under it, as a press does); returns the object that
  // received it (nullptr when none) once it has been delivered.
  Object* deliverClick(Vec2 canvasPoint);
  Object* hitTest(Vec2 canvasPoint) const;
  // The topmost object under the point, or its nearest ancestor, that carries an
  // enabled click receiver; nullptr when none (or a panel swallows the point).
  Object* receiverAt(Vec2 canvasPoint) const;

  // How the pointer stands over a receiver now: Pressed while a press that began on
  // it is held over it, Hover while the mouse rests over it with no press held.
  // Hover is tracked for receivers that carry a Button only.
  enum class PointerLook { Normal, Hover, Pressed };
  PointerLook pointerLook(const Object& o) const;

  // Mouse wheel at a canvas point: offered to the object under it and its ancestors.
  void wheel(Vec2 canvasPoint, float steps);

  // Keyboard focus: at most one widget holds it. focused() is nullptr when none does
  // or the holder can no longer take it (hidden, disabled, not interactable, or
  // outside the focus scope in force).
  Component* focused() const;
  bool hasFocus(const Component& c) const { return focused() == &c; }
  // Gives the focus to c (nullptr: to none); the old holder and the new are told.
  void setFocus(Component* c);
  // Tab order: the focusable widgets of the focus scope in force (the whole scene
  // when none is), in tree order; wraps around.
  void moveFocus(bool backward);
  std::vector<Component*> focusOrder() const;
  // The object of the focus scope in force (FocusScope): the newest shown one, or
  // nullptr when none is shown.
  const Object* focusScope() const;
  // A FocusScope joining the scene (it calls this when it wakes).
  void addFocusScope(Component& scope);
  // A component going away: it holds no focus, drag or pending layout any more.
  void forget(const Component* c);

  // Layout: a component asks to be laid out once before the frame is drawn (and
  // before the next input is hit-tested); flushLayout runs what is pending now.
  static void requestLayout(Component& c);
  void flushLayout();

  // Something visible changed: the next frame renders.
  static void requestRedraw();
  bool redrawPending() const;
  // Something animates on its own (particles): keep producing frames.
  static void requestContinuousFrames();

  // Time state (read through engine::Time).
  std::uint64_t frameCount() const { return frame_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s);

  // Input state of the current frame.
  bool keyDown(Key k) const;
  bool keyDownWithShift(Key k) const;
  const std::string& textInput() const { return text_; }

  // Seconds of real time until the next wait expires; negative when none waits.
  double secondsUntilNextDue() const;

 private:
  void openScene(int number);
  void updateCanvas();
  Canvas canvasFor(int sceneNumber) const;
  void handleEvent(const InputEvent& e);
  // Pointer input (Pointer.cpp).
  void refreshHover();
  void forgetPressIfGone();
  void focusOnPress(Vec2 canvasPoint);
  // Keyboard focus (Focus.cpp).
  void dispatchKey(const KeyPress& press);
  void dropFocusIfUnfit();
  void tellTextInput();
  bool canFocus(const Component& c) const;
  const Component* activeScope() const;
  void refreshFocusScopes();

  std::unique_ptr<Backend> backend_;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
    bool landscape = false;
  };
  std::map<int, SceneEntry> scenes_;
  std::unique_ptr<Scene> scene_;
  Canvas canvas_ = kPortraitCanvas;
  int pendingScene_ = -1;
  bool quitRequested_ = false;

  std::vector<InputEvent> events_;
  std::vector<InputEvent> injected_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool shiftKeys_[static_cast<int>(Key::Count)] = {};

  // Pointer state. pressed_ and hovered_ are compared, never followed, until checked
  // against the live tree: the objects may have been removed meanwhile.
  Object* pressed_ = nullptr;  // the receiver the held press began on
  bool pressShowsLook_ = false;
  bool pressInside_ = false;  // the held pointer is over pressed_
  bool pointerHeld_ = false;
  Object* hovered_ = nullptr;  // a receiver with a Button under the resting mouse
  bool mouseInside_ = false;
  Vec2 mouse_{};
  Vec2 downPoint_{};
  bool dragOffered_ = false;  // the held press was offered a moved drag already
  Component* dragging_ = nullptr;
  Component* focused_ = nullptr;
  bool textInputOn_ = false;
  // Focus scopes in the order they joined. `shown` and `serial` are as of the last
  // refresh; `returnTo` is the widget that held the focus when the scope opened.
  struct ScopeEntry {
    Component* scope;
    bool shown = false;
    std::uint64_t serial = 0;
    Component* returnTo = nullptr;
  };
  std::vector<ScopeEntry> scopes_;
  std::uint64_t scopeSerial_ = 0;
  const Component* scopeInForce_ = nullptr;  // as of the last refresh; compared only
  // Where a scope in force that went away hands the focus back, at the next refresh.
  Component* returnAfterScope_ = nullptr;
  std::vector<Component*> pendingLayout_;
  std::string text_;

  std::uint64_t frame_ = 0;
  double startReal_ = 0;
  double lastReal_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  float delta_ = 0, unscaledDelta_ = 0;
  float timeScale_ = 1;

  bool redraw_ = true;       // the first frame always draws
  bool continuous_ = false;  // requested during the current frame
  bool renderedThisFrame_ = false;
  bool inFrame_ = false;
  bool opening_ = false;
  std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace engine
