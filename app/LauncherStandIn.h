// Scene 1 until the launcher scene exists: it opens the table again at once, so a
// won or left game starts the next one.
#pragma once

namespace engine {
class Engine;
}

namespace app {

inline constexpr int kLauncherSceneNumber = 1;
inline constexpr const char* kLauncherSceneName = "Launcher";

void registerLauncherStandIn(engine::Engine& engine);

// Sets the launcher's current player names from the stored ones, as the launcher
// does when it starts; the table takes them for a new game.
void loadPlayerNames();

}  // namespace app
