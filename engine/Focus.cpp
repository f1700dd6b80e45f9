// The engine's keyboard focus: which widget holds it, the Tab order, the focus scopes
// (a panel shown on top keeps the focus inside it and hands it back when it closes),
// the keys a focused widget does not take, and the text input the back-end is asked for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"

namespace engine {

namespace {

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

}  // namespace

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

}  // namespace engine
