// The first window fits the screen it opens on, title bar and borders included.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/WindowFit.h"

namespace {

using engine::fitWindow;
using engine::ScreenRect;
using engine::WindowBorders;

TEST(WindowFit, ShrinksKeepingTheShapeAndCentres) {
  struct Case {
    const char* what;
    int w, h;
    ScreenRect usable;
    WindowBorders borders;
    ScreenRect want;
  };
  const WindowBorders none{}, titled{30, 4, 4, 4};
  const Case cases[] = {
      {"fits: the asked size, centred", 540, 864, {0, 0, 1920, 1080}, none, {690, 108, 540, 864}},
      {"fits with its frame", 540, 864, {0, 0, 1920, 1080}, titled, {690, 121, 540, 864}},
      // 768 - 34 of frame leaves 734 rows: 540 * 734 / 864 = 458.75.
      {"too tall with the title bar", 540, 864, {0, 0, 1366, 768}, titled, {453, 30, 459, 734}},
      {"just fits without the title bar, not with it",
       540,
       864,
       {0, 0, 1280, 864},
       titled,
       {380, 30, 519, 830}},
      {"a panel takes the top of the screen",
       540,
       864,
       {0, 27, 1366, 741},
       none,
       {451, 27, 463, 741}},
      {"too wide", 2000, 500, {0, 0, 1280, 1024}, none, {0, 352, 1280, 320}},
      {"a second screen to the right", 540, 864, {1920, 0, 1280, 1024}, none, {2290, 80, 540, 864}},
      {"an unanswered border query counts as none",
       540,
       864,
       {0, 0, 1366, 768},
       {-1, -1, -1, -1},
       {443, 0, 480, 768}},
      {"a frame larger than the screen leaves a pixel",
       540,
       864,
       {0, 0, 20, 20},
       {30, 30, 30, 30},
       {30, 30, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRect r = fitWindow(c.w, c.h, c.usable, c.borders);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    // The whole window, frame included, lies on the usable area.
    int left = std::max(0, c.borders.left), top = std::max(0, c.borders.top);
    int right = std::max(0, c.borders.right), bottom = std::max(0, c.borders.bottom);
    if (c.usable.w > left + right && c.usable.h > top + bottom) {
      EXPECT_GE(r.x - left, c.usable.x);
      EXPECT_GE(r.y - top, c.usable.y);
      EXPECT_LE(r.x + r.w + right, c.usable.x + c.usable.w);
      EXPECT_LE(r.y + r.h + bottom, c.usable.y + c.usable.h);
    }
    // The shape is kept to within a pixel.
    EXPECT_NEAR(r.w * static_cast<double>(c.h) / c.w, r.h, 1.0);
  }
}

// The smallest windows the game allows, of either shape and at the square between
// them, draw their canvas at no fewer pixels a unit than text sizes are chosen for.
TEST(WindowFitTest, TheSmallestWindowsKeepTwelvePixelText) {
  const int w = engine::kMinWindowWidth, h = engine::kMinWindowHeight;
  const engine::PixelSize windows[] = {{w, h}, {h, h}, {h + 1, h}, {w, 4 * h}, {4 * h, h + 1}};
  for (const engine::PixelSize& s : windows) {
    const engine::Canvas canvas = engine::canvasForWindow(s.width, s.height);
    const float scale = engine::CanvasView::fit(s.width, s.height, canvas.size()).scale;
    EXPECT_GE(scale, engine::kMinPixelsPerUnit) << s.width << "x" << s.height;
  }
  EXPECT_GE(engine::kMinTextUnits * engine::kMinPixelsPerUnit, 12.0f);
}

}  // namespace
