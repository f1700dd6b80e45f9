// The picture of the table on the How To Play screen: a few slots of a row, the
// piles and the wild card, drawn with the table's own card pictures and labelled.
#pragma once

namespace engine {
class Object;
}

namespace menus {

// The picture's size in canvas units.
inline constexpr float kTablePictureWidth = 640, kTablePictureHeight = 310;

// Builds the picture as object `name` centred at (x, y) under parent.
engine::Object* TablePicture(engine::Object* parent, const char* name, float x, float y);

}  // namespace menus
