// The engine's scenes and frame loop: opening scenes, one frame (clock, events,
// start and update, sequences, layout, a render when something changed), the pacing
// between frames, and the frame's time and key state. Pointer input is defined in
// engine/Pointer.cpp, keyboard focus in engine/Focus.cpp.
#include "engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "engine/FramePump.h"
#include "engine/SaveRetry.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/Log.h"

namespace engine {

namespace {

Engine* gInstance = nullptr;

}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = createHeadlessBackend();
  if (gInstance) platform::logLine("Engine: a second engine replaces the live one");
  gInstance = this;
  frameStart_ = std::chrono::steady_clock::now();
  // Work finished on other threads (a network reply) wakes the loop through this.
  setFrameLoopWaker([](void* self) { static_cast<Engine*>(self)->backend_->wake(); }, this);
  // Writes a full disk or a read-only directory refused are tried again while it runs.
  ensureSaveRetry();
}

Engine::~Engine() {
  // The scene's onDestroy hooks may still reach the engine.
  scene_.reset();
  if (gInstance == this) {
    setFrameLoopWaker(nullptr, nullptr);
    gInstance = nullptr;
  }
}

Engine& Engine::instance() {
  if (!gInstance) {
    platform::logLine("Engine::instance: no engine is running");
    std::abort();
  }
  return *gInstance;
}

Engine* Engine::instanceOrNull() { return gInstance; }

Canvas Engine::canvas() { return gInstance ? gInstance->canvas_ : kPortraitCanvas; }

Canvas Engine::canvasFor(int sceneNumber) const {
  auto it = scenes_.find(sceneNumber);
  if (it == scenes_.end() || !it->second.landscape) return kPortraitCanvas;
  const PixelSize view = backend_->viewSize();
  return canvasForWindow(view.width, view.height);
}

void Engine::updateCanvas() {
  if (!scene_) return;
  const Canvas next = canvasFor(scene_->number());
  if (next == canvas_) return;
  canvas_ = next;
  requestRedraw();
  if (scene_) scene_->canvasChangedAll();
}

void Engine::registerScene(int number, std::string name, SceneBuilder builder, bool landscape) {
  scenes_[number] = SceneEntry{std::move(name), std::move(builder), landscape};
}

void Engine::loadScene(int number) {
  if (scenes_.find(number) == scenes_.end()) {
    platform::logLine("Engine::loadScene: no scene number " + std::to_string(number));
    return;
  }
  // Before the first frame there is nothing to finish, so open at once (unless a
  // builder or awake hook is asking, in which case it waits for the frame's end).
  if (frame_ == 0 && !inFrame_ && !opening_)
    openScene(number);
  else
    pendingScene_ = number;
}

void Engine::openScene(int number) {
  auto it = scenes_.find(number);
  if (it == scenes_.end()) return;
  std::string name = it->second.name;
  SceneBuilder builder = it->second.builder;  // the builder may register scenes
  opening_ = true;
  // The focused widget hears that it lost the focus while its scene still stands
  // (an entry field ends its editing).
  if (Component* old = focused_) {
    focused_ = nullptr;
    old->onFocusChanged(false);
  }
  focused_ = dragging_ = nullptr;
  scopeInForce_ = nullptr;
  returnAfterScope_ = nullptr;
  pendingLayout_.clear();
  tellTextInput();
  scene_.reset();  // sequences, onDestroy, objects of the old scene
  pressed_ = hovered_ = nullptr;
  pressInside_ = false;
  // The new scene is built for the canvas its window gives it.
  if (const Canvas next = canvasFor(number); !(next == canvas_)) {
    canvas_ = next;
    redraw_ = true;
  }
  scene_ = std::make_unique<Scene>(number, std::move(name));
  scene_->scheduler().setNow(frame_, gameTime_, realTime_);
  if (builder) builder(*scene_);
  scene_->awakeAll();
  opening_ = false;
  redraw_ = true;
}

void Engine::pushEvent(InputEvent e) { injected_.push_back(std::move(e)); }

void Engine::handleEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Click:
      deliverClick(e.point);
      break;
    case InputEvent::Kind::PointerDown:
      pointerDown(e.point, e.touch);
      break;
    case InputEvent::Kind::PointerUp:
      pointerUp(e.point, e.touch);
      break;
    case InputEvent::Kind::PointerMove:
      pointerMove(e.point, e.touch);
      break;
    case InputEvent::Kind::PointerLeave:
      pointerLeft();
      break;
    case InputEvent::Kind::Key: {
      int k = static_cast<int>(e.key);
      if (k >= 0 && k < static_cast<int>(Key::Count)) {
        keys_[k] = true;
        if (e.shift) shiftKeys_[k] = true;
        dispatchKey(KeyPress{e.key, e.shift, e.ctrl});
      }
      break;
    }
    case InputEvent::Kind::Text:
      if (Component* f = focused(); f && f->wantsTextInput())
        f->onTextInput(e.text);
      else
        text_ += e.text;
      break;
    case InputEvent::Kind::TextEditing:
      if (Component* f = focused(); f && f->wantsTextInput()) f->onTextEditing(e.text);
      break;
    case InputEvent::Kind::Wheel:
      wheel(e.point, e.wheel);
      break;
    case InputEvent::Kind::Quit:
      quit();
      break;
    case InputEvent::Kind::Redraw:
      redraw_ = true;
      break;
  }
}

void Engine::runFrame() {
  inFrame_ = true;
  continuous_ = false;
  renderedThisFrame_ = false;
  frameStart_ = std::chrono::steady_clock::now();
  backend_->beginFrame();
  double now = backend_->now();
  ++frame_;
  double unscaled = 0;
  if (frame_ == 1)
    startReal_ = now;
  else
    unscaled = std::max(0.0, now - lastReal_);
  lastReal_ = now;
  double scaled = unscaled * timeScale_;
  unscaledDelta_ = static_cast<float>(unscaled);
  delta_ = static_cast<float>(scaled);
  gameTime_ += scaled;
  realTime_ = now - startReal_;

  std::fill(std::begin(keys_), std::end(keys_), false);
  std::fill(std::begin(shiftKeys_), std::end(shiftKeys_), false);
  text_.clear();
  // Sequences started by click handlers must see this frame's clock.
  if (scene_) scene_->scheduler().setNow(frame_, gameTime_, realTime_);

  // Before the events, which the back-end places on the canvas in force.
  updateCanvas();
  events_.clear();
  backend_->pollEvents(events_);
  events_.insert(events_.end(), std::make_move_iterator(injected_.begin()),
                 std::make_move_iterator(injected_.end()));
  injected_.clear();  // events pushed by handlers wait for the next frame
  flushLayout();      // changes made between frames are hit-tested where they are
  for (const InputEvent& e : events_) handleEvent(e);
  // What lies under a resting mouse changes as the scene moves.
  refreshHover();
  // Replies and other work queued for the frame loop, before the scene sees the frame.
  runFramePumps();

  if (scene_) {
    Scene& scene = *scene_;
    scene.scheduler().setNow(frame_, gameTime_, realTime_);
    scene.updateAll();
    scene.scheduler().tick(frame_, gameTime_, realTime_);
    scene.removeDestroyed();
    forgetPressIfGone();
    dropFocusIfUnfit();
  }
  if (pendingScene_ >= 0) {
    int n = pendingScene_;
    pendingScene_ = -1;
    openScene(n);
  }
  flushLayout();
  if (redraw_) {
    if (!backend_->headless() && scene_) backend_->render(*scene_);
    redraw_ = false;
    renderedThisFrame_ = true;
  }
  inFrame_ = false;
}

int Engine::run(const std::function<void()>& betweenFrames) {
  while (!quitRequested_) {
    if (betweenFrames) betweenFrames();
    if (quitRequested_) break;
    runFrame();
    if (quitRequested_) {
      // Once more when a frame quit, so the driver answers the command it ran.
      if (betweenFrames) betweenFrames();
      break;
    }
    if (backend_->headless()) continue;
    const NextFrame next = nextFrame();
    if (next.busy) {
      auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(backend_->frameInterval()));
      std::this_thread::sleep_until(frameStart_ + step);
    } else {
      backend_->waitForEvents(next.due);
    }
  }
  return 0;
}

Engine::NextFrame Engine::nextFrame() const {
  double interval = backend_->frameInterval();
  double due = secondsUntilNextDue();
  double pumpsDue = framePumpsDue();
  if (pumpsDue >= 0 && (due < 0 || pumpsDue < due)) due = pumpsDue;
  bool busy = renderedThisFrame_ || redraw_ || continuous_ || !injected_.empty() ||
              pendingScene_ >= 0 || (due >= 0 && due <= interval);
  return {busy, due};
}

void Engine::requestLayout(Component& c) {
  if (!gInstance) return;
  auto& list = gInstance->pendingLayout_;
  if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
}

void Engine::flushLayout() {
  // A layout may resize its object and so ask its parent's layout again.
  for (int pass = 0; pass < 32 && !pendingLayout_.empty(); ++pass) {
    std::vector<Component*> run;
    run.swap(pendingLayout_);
    for (Component* c : run) c->performLayout();
  }
}

void Engine::requestRedraw() {
  if (gInstance) gInstance->redraw_ = true;
}

bool Engine::redrawPending() const { return redraw_; }

void Engine::requestContinuousFrames() {
  if (gInstance) gInstance->continuous_ = true;
}

void Engine::setTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }

bool Engine::keyDown(Key k) const {
  int i = static_cast<int>(k);
  return i >= 0 && i < static_cast<int>(Key::Count) && keys_[i];
}

bool Engine::keyDownWithShift(Key k) const {
  int i = static_cast<int>(k);
  return i >= 0 && i < static_cast<int>(Key::Count) && shiftKeys_[i];
}

double Engine::secondsUntilNextDue() const {
  if (!scene_) return -1;
  double s = scene_->scheduler().secondsUntilNextDue(gameTime_, realTime_, timeScale_);
  if (s < 0) return s;
  // The clocks were read at the frame's start; the frame's own work has used some of it.
  double elapsed = std::max(0.0, backend_->now() - lastReal_);
  return std::max(0.0, s - elapsed);
}

}  // namespace engine
