// The line that tells the player the game's data could not be saved (a full disk, a
// read-only data folder), shown along the bottom edge of the table and of every
// launcher screen until a later save succeeds. It lies over the table's hint line and
// below the buttons, so no card or button is covered.
#pragma once

namespace engine {
class Object;
}

namespace table {

// Adds the notice "UnsavedNotice" (its strip "UnsavedNotice/Line") as the last child
// of the scene's root, so it is drawn over everything it shares the band with.
void addUnsavedNotice(engine::Object* root);

}  // namespace table
