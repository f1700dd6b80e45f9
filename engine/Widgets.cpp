/*
 * Holds the setters, copying and per-frame work of the interface components. The setters defined
 * here end in one helper, which skips equal values and asks the engine for a redraw only when the
 * component is enabled on a visible object. Clicks and the Return key meet in the button's press
 * routine, while ButtonMgr reads the button's state each update and turns it into label opacity.
 * ParticleEffect runs a small simulation: play arms it, update moves the sparks and starts bursts,
 * stop empties it.
 */
#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {

namespace {

// A component not yet attached (a fresh clone) has no object and nothing on screen.
void redrawIfShown(const Component& c, const Object* o) {
  if (o && c.enabled() && o->visible()) Engine::requestRedraw();
}

const Object* owner(const Component& c) { return c.attached() ? &c.object() : nullptr; }

template <class T>
void assignAndRedraw(const Component& c, const Object* o, T& field, T value) {
  // Equal values end here, so a caller may set the same value every frame without keeping the
  // engine drawing.
  if (field == value) return;
  field = std::move(value);
  redrawIfShown(c, o);
}

}  // namespace

void Text::setText(std::string t) { assignAndRedraw(*this, owner(*this), text_, std::move(t)); }
void Text::setColor(Color c) { assignAndRedraw(*this, owner(*this), color_, c); }
void Text::setFontSize(float s) { assignAndRedraw(*this, owner(*this), fontSize_, s); }
void Text::setAlign(Align a) { assignAndRedraw(*this, owner(*this), align_, a); }
void Text::setBold(bool b) { assignAndRedraw(*this, owner(*this), bold_, b); }
void Text::setFit(TextFit f, float minFontSize) {
  minFontSize_ = minFontSize;
  assignAndRedraw(*this, owner(*this), fit_, f);
}

// Copies the fields directly rather than through the setters, since the new component has no
// object to redraw. A field added to Text must be added here too, or clones get its default.
std::unique_ptr<Component> Text::clone() const {
  auto t = std::make_unique<Text>();
  t->text_ = text_;
  t->color_ = color_;
  t->fontSize_ = fontSize_;
  t->align_ = align_;
  t->bold_ = bold_;
  t->fit_ = fit_;
  t->minFontSize_ = minFontSize_;
  return t;
}

void Image::setSprite(SpriteId id) { assignAndRedraw(*this, owner(*this), sprite_, id); }
void Image::setTint(Color c) { assignAndRedraw(*this, owner(*this), tint_, c); }

std::unique_ptr<Component> Image::clone() const {
  auto i = std::make_unique<Image>();
  i->sprite_ = sprite_;
  i->tint_ = tint_;
  i->overBars_ = overBars_;
  i->raycastTarget_ = raycastTarget_;
  return i;
}

void Button::setInteractable(bool on) { assignAndRedraw(*this, owner(*this), interactable_, on); }

void Button::press() {
  if (!interactable_ || !enabled()) return;
  // A listener may add or clear listeners (or clone this button); run the list as it was.
  std::vector<std::function<void()>> run = listeners_;
  // Calling an empty std::function throws, so empty entries are passed over.
  for (auto& fn : run)
    if (fn) fn();
}

bool Button::onKey(const KeyPress& k) {
  if (k.key != Key::Return || k.shift || k.ctrl) return false;
  // The key counts as handled even when press() ran nothing because the button is not
  // interactable.
  press();
  return true;
}

Button::Look Button::look() const {
  const Engine* e = Engine::instanceOrNull();
  if (!e || !attached() || !interactable_ || !enabled()) return Look::Normal;
  switch (e->pointerLook(object())) {
    case Engine::PointerLook::Pressed:
      return Look::Pressed;
    case Engine::PointerLook::Hover:
      return Look::Hover;
    case Engine::PointerLook::Normal:
      break;
  }
  return Look::Normal;
}

std::unique_ptr<Component> Button::clone() const {
  auto b = std::make_unique<Button>();
  b->interactable_ = interactable_;
  // The function objects are copied with their captures: a pointer captured by a listener still
  // leads to the same target as in the original button.
  b->listeners_ = listeners_;
  return b;
}

void FadeGroup::setAlpha(float a) {
  // Clamping comes before the comparison, so 1.5 passed twice is stored as 1 and the second call
  // changes nothing.
  if (!(a > 0)) a = 0;  // NaN too
  if (a > 1) a = 1;
  assignAndRedraw(*this, owner(*this), alpha_, a);
}

std::unique_ptr<Component> FadeGroup::clone() const {
  auto f = std::make_unique<FadeGroup>();
  f->alpha_ = alpha_;
  return f;
}

// Each lookup depends on the one before it; a missing label or fade group leaves buttonTextGC
// null, and update() then does nothing.
void ButtonMgr::start() {
  button = object().getComponent<Button>();
  buttonText = object().getComponentInChildren<Text>();
  buttonTextGC =
      buttonText != nullptr ? buttonText->object().getComponentInChildren<FadeGroup>() : nullptr;
}

void ButtonMgr::update() {
  if (button == nullptr || buttonTextGC == nullptr) return;
  buttonTextGC->setAlpha(button->interactable() ? 1.0f : 0.5f);
}

std::unique_ptr<Component> ClickHandler::clone() const {
  return std::make_unique<ClickHandler>(fn_);
}

// Fireworks: every so often a burst of sparks flies out from a random point near
// the object, falls under gravity and fades out.
namespace {

constexpr std::size_t kMaxSparks = 360;
constexpr int kSparksPerBurst = 48;
constexpr float kGravity = 260;  // local units per second squared
constexpr float kSpreadX = 220, kSpreadLow = -60, kSpreadHigh = 260;

const Color kPalette[] = {{255, 80, 80, 255},  {255, 200, 60, 255},  {90, 220, 120, 255},
                          {80, 170, 255, 255}, {220, 110, 255, 255}, {255, 255, 255, 255}};

}  // namespace

float ParticleEffect::random01() {
  // xorshift32: deterministic, so tests and recordings repeat exactly.
  std::uint32_t x = rng_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // Zero would yield zero forever, so the state is kept non-zero.
  rng_ = x ? x : 0x9e3779b9u;
  // The top 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1) and never reaches
  // 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::burst() {
  // With draws of 0.25 and 0.25 the origin is x = -110, y = 20.
  Vec2 origin{(random01() * 2 - 1) * kSpreadX,
              kSpreadLow + random01() * (kSpreadHigh - kSpreadLow)};
  Color color = kPalette[static_cast<std::size_t>(random01() * 6) % 6];
  // The cap can cut a burst short: with 340 sparks alive, only 20 are added.
  for (int i = 0; i < kSparksPerBurst && particles_.size() < kMaxSparks; ++i) {
    float angle = random01() * 6.2831853f;
    float speed = 120 + random01() * 220;
    Particle p;
    p.pos = origin;
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.life = 0;
    p.maxLife = 0.9f + random01() * 0.7f;
    p.size = 4 + random01() * 4;
    p.color = color;
    particles_.push_back(p);
  }
}

void ParticleEffect::play() {
  if (playing_) return;
  playing_ = true;
  nextBurst_ = 0;
  redrawIfShown(*this, owner(*this));
}

void ParticleEffect::stop() {
  // Noted before the clearing below, so that stopping an idle effect asks for no redraw.
  bool had = playing_ || !particles_.empty();
  playing_ = false;
  particles_.clear();
  if (had) redrawIfShown(*this, owner(*this));
}

void ParticleEffect::update() {
  if (!playing_ && particles_.empty()) return;
  Engine::requestContinuousFrames();
  Engine::requestRedraw();
  // A long stall (a debugger, a paused window) should not fling sparks away.
  float dt = std::clamp(Time::deltaTime(), 0.0f, 0.1f);
  for (auto& p : particles_) {
    p.vel.y -= kGravity * dt;
    p.pos.x += p.vel.x * dt;
    p.pos.y += p.vel.y * dt;
    p.life += dt;
    // A spark 0.3 s into a life of 1.2 s has 0.75 left, giving alpha 191.
    float left = 1 - p.life / p.maxLife;
    p.color.a = static_cast<std::uint8_t>(std::clamp(left, 0.0f, 1.0f) * 255);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.life >= p.maxLife; });
  if (!playing_) return;
  nextBurst_ -= dt;
  while (nextBurst_ <= 0) {
    burst();
    // The interval of 0.35 to 0.8 s exceeds the largest dt of 0.1 s, so the loop runs at most once
    // per update. Adding to the countdown keeps the time already overrun.
    nextBurst_ += 0.35 + random01() * 0.45;
  }
}

// Living sparks stay behind, but the generator's state is copied: a clone draws the same random
// sequence until setSeed() changes it.
std::unique_ptr<Component> ParticleEffect::clone() const {
  auto p = std::make_unique<ParticleEffect>();
  p->playing_ = playing_;
  p->nextBurst_ = nextBurst_;
  p->rng_ = rng_;
  return p;
}

}  // namespace engine
