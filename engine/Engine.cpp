#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "engine/FramePump.h"
#include "engine/SaveRetry.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Utf8.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine {

namespace {

Engine* gInstance = nullptr;

bool catchesClicks(const Object& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (c->receivesClicks()) return true;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget()) return true;
  }
  return false;
}

bool contains(const Object& o, Vec2 p) {
  Affine m = o.worldMatrix();
  // An edge-on card keeps a sliver of float noise; anything under a thousandth of
  // a square unit on the canvas is no target.
  double area = std::abs(double(m.a) * m.d - double(m.b) * m.c) * o.size().x * o.size().y;
  Affine inv;
  if (!(area >= 1e-3) || !m.invert(inv)) return false;
  Vec2 local = inv.apply(p);
  Vec2 half{o.size().x * 0.5f, o.size().y * 0.5f};
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

const ScrollView* scrollViewOn(const Object& o) {
  for (auto& c : o.components())
    if (auto* sv = dynamic_cast<const ScrollView*>(c.get()); sv && sv->enabled()) return sv;
  return nullptr;
}

// Depth-first in drawing order; the last hit is the topmost. A scroll view's content
// is hit only inside the viewport, and only its rows that show there are visited.
void hitWalk(Object& o, Vec2 p, Object*& best, std::size_t from = 0,
             std::size_t to = static_cast<std::size_t>(-1)) {
  if (!o.activeSelf() || o.destroyed()) return;
  const ScrollView* sv = scrollViewOn(o);
  bool catches = catchesClicks(o);
  bool inside = (catches || sv) && contains(o, p);
  if (inside && catches) best = &o;
  if (sv && !inside) return;
  const Object* content = sv ? sv->content() : nullptr;
  to = std::min(to, o.childCount());
  for (std::size_t i = from; i < to; ++i) {
    Object* ch = o.child(i);
    if (ch == content) {
      auto [a, b] = sv->visibleContentChildren();
      hitWalk(*ch, p, best, a, b);
    } else {
      hitWalk(*ch, p, best);
    }
  }
}

bool hasReceiver(const Object& o) {
  for (auto& c : o.components())
    if (c->enabled() && c->receivesClicks()) return true;
  return false;
}

// Buttons show the pointer; other receivers (cards) look the same either way.
bool showsPointerLook(const Object& o) {
  for (auto& c : o.components())
    if (c->enabled() && dynamic_cast<const Button*>(c.get())) return true;
  return false;
}

bool onCanvas(Vec2 p) {
  return std::abs(p.x) <= Engine::kCanvasWidth / 2 && std::abs(p.y) <= Engine::kCanvasHeight / 2;
}

bool inTree(const Object& o, const Object* target) {
  if (&o == target) return true;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (inTree(*o.child(i), target)) return true;
  return false;
}

// Beyond this many canvas units a held pointer drags instead of pressing.
constexpr float kDragSlop = 10;

// The nearest object at or above `o` with a component that `take` accepts.
template <class F>
Component* nearestUp(Object* o, F&& take) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->enabled() && take(*c)) return c.get();
  return nullptr;
}

bool fitForFocus(const Component& c) {
  return c.attached() && c.enabled() && !c.object().destroyed() && c.focusable() &&
         c.object().visible();
}

bool isBelow(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

bool scopeShown(const Component& scope) {
  return scope.attached() && scope.enabled() && !scope.object().destroyed() &&
         scope.object().visible();
}

// Scopes shown since the last refresh rank above every scope seen before.
constexpr std::uint64_t kNewlyShown = std::uint64_t{1} << 62;

void collectFocusable(const Object& o, std::vector<Component*>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (auto& c : o.components())
    if (c->enabled() && c->focusable()) {
      out.push_back(c.get());
      break;  // one stop per object
    }
  for (std::size_t i = 0; i < o.childCount(); ++i) collectFocusable(*o.child(i), out);
}

void clickReceivers(Object& o) {
  std::vector<Component*> receivers;
  for (auto& c : o.components())
    if (c->enabled() && c->receivesClicks()) receivers.push_back(c.get());
  for (Component* c : receivers) c->onPointerClick();
}

}  // namespace

float Backend::measureText(std::string_view utf8, float fontSize) {
  return static_cast<float>(utf8::length(utf8)) * fontSize / 2;
}

float Backend::caretOffset(std::string_view utf8, std::size_t byte, float fontSize) {
  return measureText(utf8.substr(0, std::min(byte, utf8.size())), fontSize);
}

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = createHeadlessBackend();
  if (gInstance) consoleLog("Engine: a second engine replaces the live one");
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
    consoleLog("Engine::instance: no engine is running");
    std::abort();
  }
  return *gInstance;
}

Engine* Engine::instanceOrNull() { return gInstance; }

void Engine::registerScene(int number, std::string name, SceneBuilder builder) {
  scenes_[number] = SceneEntry{std::move(name), std::move(builder)};
}

void Engine::loadScene(int number) {
  if (scenes_.find(number) == scenes_.end()) {
    consoleLog("Engine::loadScene: no scene number " + std::to_string(number));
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
    double interval = backend_->frameInterval();
    double due = secondsUntilNextDue();
    double pumpsDue = framePumpsDue();
    if (pumpsDue >= 0 && (due < 0 || pumpsDue < due)) due = pumpsDue;
    bool busy = renderedThisFrame_ || redraw_ || continuous_ || !injected_.empty() ||
                pendingScene_ >= 0 || (due >= 0 && due <= interval);
    if (busy) {
      auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(frameStart_ + step);
    } else {
      backend_->waitForEvents(due);
    }
  }
  return 0;
}

Object* Engine::hitTest(Vec2 canvasPoint) const {
  if (!scene_) return nullptr;
  Object* best = nullptr;
  hitWalk(scene_->root(), canvasPoint, best);
  return best;
}

Object* Engine::receiverAt(Vec2 canvasPoint) const {
  for (Object* o = hitTest(canvasPoint); o; o = o->parent())
    if (hasReceiver(*o)) return o;
  return nullptr;  // nothing under the pointer, or a panel that swallows it
}

Object* Engine::deliverClick(Vec2 canvasPoint) {
  focusOnPress(canvasPoint);
  Object* o = receiverAt(canvasPoint);
  if (o) clickReceivers(*o);
  return o;
}

void Engine::focusOnPress(Vec2 canvasPoint) {
  // A press on an entry field or slider focuses it; a press anywhere else ends editing.
  Object* hit = onCanvas(canvasPoint) ? hitTest(canvasPoint) : nullptr;
  Component* target =
      nearestUp(hit, [this](const Component& c) { return c.focusOnPointerDown() && canFocus(c); });
  if (target || focused_) setFocus(target);
}

void Engine::pointerDown(Vec2 canvasPoint, bool touch) {
  pointerHeld_ = true;
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  bool inside = onCanvas(canvasPoint);
  pressed_ = inside ? receiverAt(canvasPoint) : nullptr;
  pressInside_ = pressed_ != nullptr;
  pressShowsLook_ = pressed_ && showsPointerLook(*pressed_);
  if (pressShowsLook_ || hovered_) requestRedraw();
  hovered_ = nullptr;
  downPoint_ = canvasPoint;
  dragOffered_ = false;
  if (dragging_) dragging_->endDrag(canvasPoint);  // a lost release
  dragging_ = nullptr;
  focusOnPress(canvasPoint);
  if (!inside) return;
  Object* hit = hitTest(canvasPoint);  // after the focus change, which may hide things
  dragging_ = nearestUp(hit, [&](Component& c) { return c.beginDrag(canvasPoint, false); });
}

Object* Engine::pointerUp(Vec2 canvasPoint, bool touch) {
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  if (Component* d = dragging_) {
    dragging_ = nullptr;
    d->endDrag(canvasPoint);
  }
  Object* target = pressed_;
  bool shown = pressShowsLook_ && pressInside_;
  pointerHeld_ = false;
  pressed_ = nullptr;
  pressInside_ = pressShowsLook_ = false;
  if (shown) requestRedraw();
  Object* under = target && onCanvas(canvasPoint) ? receiverAt(canvasPoint) : nullptr;
  bool click = under && under == target;  // released elsewhere: cancelled
  if (click) clickReceivers(*under);
  refreshHover();
  return click ? under : nullptr;
}

void Engine::pointerMove(Vec2 canvasPoint, bool touch) {
  if (!touch) {
    mouseInside_ = true;
    mouse_ = canvasPoint;
  }
  if (pointerHeld_ && !dragging_ && !dragOffered_ &&
      std::hypot(canvasPoint.x - downPoint_.x, canvasPoint.y - downPoint_.y) > kDragSlop) {
    dragOffered_ = true;
    Object* hit = onCanvas(downPoint_) ? hitTest(downPoint_) : nullptr;
    dragging_ = nearestUp(hit, [&](Component& c) { return c.beginDrag(downPoint_, true); });
    if (dragging_ && pressed_) {
      // A drag is no press: the button under it is not pressed on release.
      if (pressShowsLook_ && pressInside_) requestRedraw();
      pressed_ = nullptr;
      pressInside_ = pressShowsLook_ = false;
    }
  }
  if (dragging_) dragging_->drag(canvasPoint);
  if (pressed_) {
    bool inside = onCanvas(canvasPoint) && receiverAt(canvasPoint) == pressed_;
    if (inside != pressInside_ && pressShowsLook_) requestRedraw();
    pressInside_ = inside;
  }
  refreshHover();
}

void Engine::pointerLeft() {
  mouseInside_ = false;
  if (pressInside_ && pressShowsLook_) requestRedraw();
  pressInside_ = false;
  refreshHover();
}

void Engine::refreshHover() {
  Object* now = nullptr;
  if (mouseInside_ && !pointerHeld_ && onCanvas(mouse_)) {
    Object* o = receiverAt(mouse_);
    if (o && showsPointerLook(*o)) now = o;
  }
  if (now == hovered_) return;
  hovered_ = now;
  requestRedraw();
}

void Engine::forgetPressIfGone() {
  if (pressed_ && !(scene_ && inTree(scene_->root(), pressed_))) {
    pressed_ = nullptr;
    pressInside_ = pressShowsLook_ = false;
  }
  if (hovered_ && !(scene_ && inTree(scene_->root(), hovered_))) hovered_ = nullptr;
}

void Engine::wheel(Vec2 canvasPoint, float steps) {
  if (!onCanvas(canvasPoint) || steps == 0 || !std::isfinite(steps)) return;
  nearestUp(hitTest(canvasPoint), [steps](Component& c) { return c.onWheel(steps); });
}

Component* Engine::focused() const { return focused_ && canFocus(*focused_) ? focused_ : nullptr; }

bool Engine::canFocus(const Component& c) const {
  if (!fitForFocus(c)) return false;
  const Component* scope = activeScope();
  return scope == nullptr || isBelow(c.object(), scope->object());
}

const Component* Engine::activeScope() const {
  const Component* best = nullptr;
  std::uint64_t bestRank = 0;
  for (std::size_t i = 0; i < scopes_.size(); ++i) {
    const ScopeEntry& e = scopes_[i];
    if (!scopeShown(*e.scope)) continue;
    const std::uint64_t rank = e.shown ? e.serial : kNewlyShown + i;
    if (best == nullptr || rank >= bestRank) {
      best = e.scope;
      bestRank = rank;
    }
  }
  return best;
}

const Object* Engine::focusScope() const {
  const Component* scope = activeScope();
  return scope != nullptr ? &scope->object() : nullptr;
}

void Engine::addFocusScope(Component& scope) {
  for (const ScopeEntry& e : scopes_)
    if (e.scope == &scope) return;
  scopes_.push_back(ScopeEntry{&scope});
}

void Engine::refreshFocusScopes() {
  const std::uint64_t serialBefore = scopeSerial_;
  for (ScopeEntry& e : scopes_) {
    const bool now = scopeShown(*e.scope);
    if (now && !e.shown) e.serial = ++scopeSerial_;
    e.shown = now;
  }
  if (Component* back = returnAfterScope_) {
    returnAfterScope_ = nullptr;
    if (focused_ == nullptr && canFocus(*back)) setFocus(back);
  }
  const Component* before = scopeInForce_;
  const Component* after = activeScope();
  if (after == before) return;
  scopeInForce_ = after;
  auto entryOf = [this](const Component* c) -> ScopeEntry* {
    for (ScopeEntry& e : scopes_)
      if (e.scope == c) return &e;
    return nullptr;
  };
  ScopeEntry* closing = entryOf(before);
  if (closing != nullptr && closing->shown) closing = nullptr;  // still open, under a newer one
  ScopeEntry* opening = entryOf(after);
  if (opening != nullptr && opening->serial <= serialBefore) opening = nullptr;  // shown again

  // A focus held moves into the scope that opened, or back to the widget that held
  // it when the closed scope opened (else to the first widget now in reach). With
  // none held (the pointer's way) none is given, but a closing scope still hands
  // back the focus it took.
  Component* held = focused_;
  Component* carry = nullptr;
  if (closing != nullptr)
    carry = closing->returnTo;
  else if (held != nullptr && fitForFocus(*held))
    carry = held;
  if (opening != nullptr)
    opening->returnTo = carry && !isBelow(carry->object(), after->object()) ? carry : nullptr;
  Component* target = carry != nullptr && canFocus(*carry) ? carry : nullptr;
  if (target == nullptr && held != nullptr) {
    std::vector<Component*> order = focusOrder();
    if (!order.empty()) target = order.front();
  }
  if (target != focused_) setFocus(target);
}

void Engine::setFocus(Component* c) {
  if (c && !canFocus(*c)) c = nullptr;
  if (c == focused_) return;
  Component* old = focused_;
  focused_ = c;
  requestRedraw();
  if (old) old->onFocusChanged(false);
  if (c && focused_ == c) {
    c->onFocusChanged(true);
    // Ancestors that scroll bring the newly focused widget into view.
    for (Object* o = c->object().parent(); o; o = o->parent())
      for (auto& comp : o->components()) comp->reveal(c->object());
  }
  tellTextInput();
}

void Engine::tellTextInput() {
  Component* f = focused_;
  bool on = f && f->wantsTextInput();
  if (!on && !textInputOn_) return;
  textInputOn_ = on;
  if (!on) return backend_->setTextInput(false, {}, {});
  Affine m = f->object().worldMatrix();
  Vec2 size = f->object().size();
  backend_->setTextInput(true, m.apply({0, 0}),
                         {size.x * std::hypot(m.a, m.b), size.y * std::hypot(m.c, m.d)});
}

void Engine::dropFocusIfUnfit() {
  refreshFocusScopes();
  if (focused_ && !canFocus(*focused_)) setFocus(nullptr);
}

std::vector<Component*> Engine::focusOrder() const {
  std::vector<Component*> out;
  if (const Object* scope = focusScope())
    collectFocusable(*scope, out);
  else if (scene_)
    collectFocusable(scene_->root(), out);
  return out;
}

void Engine::moveFocus(bool backward) {
  std::vector<Component*> order = focusOrder();
  if (order.empty()) return setFocus(nullptr);
  auto it = std::find(order.begin(), order.end(), focused());
  std::size_t n = order.size(), i;
  if (it == order.end())
    i = backward ? n - 1 : 0;
  else
    i = (static_cast<std::size_t>(it - order.begin()) + (backward ? n - 1 : 1)) % n;
  setFocus(order[i]);
}

void Engine::dispatchKey(const KeyPress& press) {
  refreshFocusScopes();  // a panel opened by an earlier key of this frame
  if (Component* f = focused(); f && f->onKey(press)) return;
  if (!scene_ || !scene_->keyboardNavigation() || press.ctrl) return;
  if (press.key == Key::Tab) {
    moveFocus(press.shift);
  } else if (press.key == Key::Escape && scene_->backHandler()) {
    std::function<void()> back = scene_->backHandler();  // it may replace itself
    back();
  }
}

void Engine::forget(const Component* c) {
  if (focused_ == c) {
    focused_ = nullptr;
    tellTextInput();
  }
  if (dragging_ == c) dragging_ = nullptr;
  std::erase(pendingLayout_, c);
  // A scope in force that goes away hands the focus back as a closing one does, at
  // the next refresh (not from inside its destruction).
  if (scopeInForce_ == c)
    for (const ScopeEntry& e : scopes_)
      if (e.scope == c) returnAfterScope_ = e.returnTo;
  std::erase_if(scopes_, [c](const ScopeEntry& e) { return e.scope == c; });
  for (ScopeEntry& e : scopes_)
    if (e.returnTo == c) e.returnTo = nullptr;
  if (returnAfterScope_ == c) returnAfterScope_ = nullptr;
  if (scopeInForce_ == c) scopeInForce_ = nullptr;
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

Engine::PointerLook Engine::pointerLook(const Object& o) const {
  if (pressed_ == &o) return pressInside_ ? PointerLook::Pressed : PointerLook::Normal;
  if (hovered_ == &o) return PointerLook::Hover;
  return PointerLook::Normal;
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
