// The settings sub-screens: their panels and the operations their buttons call.
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"

namespace menus {

void buildSettingsScreens(Launcher&, engine::Object*) {}

}  // namespace menus
