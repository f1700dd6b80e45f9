// The dim layer under a panel: while the panel shows, whatever lies beneath it (the
// table, or another screen) is darkened, and the panel itself is drawn whole over it.
#pragma once

#include "engine/Math.h"

namespace engine {
class Object;
}

namespace table {

// How dark the layer makes what lies beneath.
inline constexpr engine::Color kDimColor{0, 0, 0, 150};

// Puts the layer under `panel`'s picture: the layer "DimLayer" (spanning the window
// around the panel) becomes the panel's next child and the picture moves to the child
// "PanelFace" after it, so both go wherever the panel goes (bringToFront included).
// Call it before the panel's labels and buttons are added. Returns the layer.
engine::Object* addDimLayer(engine::Object* panel);

}  // namespace table
