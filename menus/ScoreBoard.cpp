// The score board: its panels, the rebuild when it opens and the player's detail.
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"

void Launcher::RebuildScoreBoard() {}

namespace menus {

void buildScoreBoardScreens(Launcher&, engine::Object*) {}

}  // namespace menus
