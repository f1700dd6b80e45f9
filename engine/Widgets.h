// The user-interface components the game uses: text labels, images, buttons and the
// fade of a button's label, fade groups, particle effects and a generic click handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/TextFit.h"

namespace engine {

enum class Align { Left, Center, Right };

// A label. fontSize is in the object's local units; "\n" breaks lines.
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t);
  Color color() const { return color_; }
  void setColor(Color c);
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  Align align() const { return align_; }
  void setAlign(Align a);
  bool bold() const { return bold_; }
  void setBold(bool b);
  // What happens when a line is wider than the object's rectangle (a width of 0
  // leaves every text whole): see TextFit. minFontSize bounds Shrink.
  TextFit fit() const { return fit_; }
  void setFit(TextFit f, float minFontSize = 14);
  float minFontSize() const { return minFontSize_; }
  std::unique_ptr<Component> clone() const override;

 private:
  std::string text_;
  Color color_{255, 255, 255, 255};
  float fontSize_ = 28;
  Align align_ = Align::Center;
  bool bold_ = false;
  TextFit fit_ = TextFit::Overflow;
  float minFontSize_ = 14;
};

// A sprite stretched over the object's rectangle, multiplied by tint.
// raycastTarget: the image catches pointer clicks (so panels block what lies below).
class Image : public Component {
 public:
  SpriteId sprite() const { return sprite_; }
  void setSprite(SpriteId id);
  Color tint() const { return tint_; }
  void setTint(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  // Drawn past the canvas's edges over the bars beside it too, as far as its rectangle
  // reaches (a layer that dims the whole window under a dialog).
  bool overBars() const { return overBars_; }
  void setOverBars(bool on) { overBars_ = on; }
  std::unique_ptr<Component> clone() const override;

 private:
  SpriteId sprite_ = 0;
  Color tint_{255, 255, 255, 255};
  bool raycastTarget_ = true;
  bool overBars_ = false;
};

// A pressable button; its look comes from the Image and Text on its object and children.
// A pointer presses it on release over it, as desktop buttons do (Engine::pointerUp).
class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void clearListeners() { listeners_.clear(); }
  // Runs the press actions when the button is interactable and enabled.
  void press();
  bool receivesClicks() const override { return true; }
  void onPointerClick() override { press(); }
  // Keyboard: it takes the focus by Tab while interactable; Return presses it.
  bool focusable() const override { return interactable_; }
  bool onKey(const KeyPress& k) override;
  // How it is drawn now: Pressed while a press on it is held over it, Hover while the
  // mouse rests on it; Normal whenever it cannot be pressed.
  enum class Look { Normal, Hover, Pressed };
  Look look() const;
  std::unique_ptr<Component> clone() const override;

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> listeners_;
};

// Opacity for an object and everything below it; nested groups multiply.
class FadeGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  std::unique_ptr<Component> clone() const override;

 private:
  float alpha_ = 1;
};

// The look of a button that cannot be pressed: its label (the first text on the
// button's object or below it) is faded to half through the fade group on the label's
// object or below it, and shown whole again when the button can be pressed. It finds
// its parts when it starts and is not copied with a clone.
class ButtonMgr : public Component {
 public:
  Button* button = nullptr;
  Text* buttonText = nullptr;
  FadeGroup* buttonTextGC = nullptr;

  void start() override;
  void update() override;
};

// Calls a function on a pointer click.
class ClickHandler : public Component {
 public:
  explicit ClickHandler(std::function<void()> fn = {}) : fn_(std::move(fn)) {}
  bool receivesClicks() const override { return true; }
  void onPointerClick() override {
    if (fn_) fn_();
  }
  std::unique_ptr<Component> clone() const override;

 private:
  std::function<void()> fn_;
};

// A burst effect: while playing it emits sparks from the object's position that
// rise, fall and fade. Positions are in the object's local units.
class ParticleEffect : public Component {
 public:
  struct Particle {
    Vec2 pos, vel;
    float life = 0, maxLife = 1, size = 6;
    Color color;
  };
  void play();
  void stop();  // stops emitting and clears the sparks
  // Effects with different seeds burst at different moments, places and colours.
  void setSeed(std::uint32_t seed) { rng_ = seed != 0 ? seed : 0x9e3779b9u; }
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  void update() override;
  std::unique_ptr<Component> clone() const override;

 private:
  float random01();
  void burst();

  bool playing_ = false;
  double nextBurst_ = 0;
  std::vector<Particle> particles_;
  std::uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
