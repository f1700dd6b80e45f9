// Helpers for scene builders, which lay objects out by hand the way a scene file
// would: an object with a rectangle, and a label on one.
#pragma once

#include "engine/Math.h"
#include "engine/Widgets.h"

namespace engine {

class Object;

// An empty object at local (x, y) with a w x h rectangle, appended under parent.
Object* addNode(Object* parent, const char* name, float x, float y, float w, float h);
// A label on a new object laid out as by addNode.
Text* addLabel(Object* parent, const char* name, float x, float y, float w, float h, float fontSize,
               Color color = {255, 255, 255, 255}, bool bold = false, Align align = Align::Center);

}  // namespace engine
