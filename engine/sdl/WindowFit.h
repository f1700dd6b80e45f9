// Where a new window opens: the asked client size shrunk, keeping its shape, until
// the window fits the screen's usable area with its title bar and borders, and
// centred in that area. Pure arithmetic, so it is tested without a display.
#pragma once

namespace engine {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The frame a window manager draws around the client area; negative values (an
// unanswered query) count as none.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The client area (position and size) for a window asked to be width x height on a
// screen whose usable area (without panels and docks) is `usable`. Never larger than
// asked; at least 1 x 1.
ScreenRect fitWindow(int width, int height, const ScreenRect& usable, const WindowBorders& borders);

}  // namespace engine
