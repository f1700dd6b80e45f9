// The canvas the scenes are built on, in units: portrait 800 x 1280 on a window
// taller than wide (or square), landscape 1280 x 720 on a wider one for the scenes
// registered with a landscape arrangement (Engine::registerScene). The canvas is
// scaled uniformly to fit the window and centred, a backdrop covering the bars.
// Scenes lay their objects out for the canvas in force (Engine::canvas) and are told
// when a resize across square changes it (Component::onCanvasChanged).
#pragma once

#include <string_view>

#include "engine/Math.h"

namespace engine {

enum class Arrangement { Portrait, Landscape };

struct Canvas {
  float width = 800, height = 1280;
  Arrangement arrangement = Arrangement::Portrait;

  bool landscape() const { return arrangement == Arrangement::Landscape; }
  Vec2 size() const { return {width, height}; }
  bool operator==(const Canvas&) const = default;
};

inline constexpr Canvas kPortraitCanvas{800, 1280, Arrangement::Portrait};
// One shape for every landscape window: the arrangement is drawn for 16:9, and a
// wider or narrower window gains only cloth beside or above it, so the canvas does
// not follow the window's aspect.
inline constexpr Canvas kLandscapeCanvas{1280, 720, Arrangement::Landscape};

// The canvas for a drawable area of width x height pixels: landscape only when it is
// wider than tall.
constexpr Canvas canvasForWindow(int width, int height) {
  return width > height ? kLandscapeCanvas : kPortraitCanvas;
}

// The smallest window the game allows, in window points. Both canvases are drawn at
// least 0.45 pixels a unit there (360 / 800, 576 / 1280 and 577 / 1280), so text of
// kMinTextUnits never shows under 12 pixels.
inline constexpr int kMinWindowWidth = 360, kMinWindowHeight = 576;
inline constexpr float kMinPixelsPerUnit = 0.45f;
inline constexpr float kMinTextUnits = 27;

// "portrait" or "landscape", as the automation answers name it.
constexpr std::string_view arrangementName(Arrangement a) {
  return a == Arrangement::Landscape ? "landscape" : "portrait";
}

}  // namespace engine
