// The launcher scene is built screen by screen: the launcher's builder makes the
// canvas, the main screen, Settings and the small screens, and calls these for the
// settings sub-screens and the score board, each defined beside its screens' code.
// Each creates its panels under root, binds them (and their widgets) to the
// launcher's fields and leaves them hidden.
#pragma once

namespace engine {
class Object;
}
class Launcher;

namespace menus {

// Privacy, Field Color, Card Background, Wild Card, Adjust Speed and Backup Place panels.
void buildSettingsScreens(Launcher& launcher, engine::Object* root);
// Scores Main and Scores Detail panels.
void buildScoreBoardScreens(Launcher& launcher, engine::Object* root);
// Backup Choice, Restore Choice and Clear Choice panels, and the line on Settings for
// a failed read of the backup.
void buildBackupScreens(Launcher& launcher, engine::Object* root);
// Under each column of records on the main screen, "Not saved yet" while the result
// it shows has not been stored (HostRecordUnsaved, GuestRecordUnsaved).
void buildUnsavedRecordMarks(Launcher& launcher);

}  // namespace menus
