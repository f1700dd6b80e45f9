// The launcher scene ("Launcher", number 1) and the splash scene that opens first.
#pragma once

#include "table/TableScene.h"

namespace engine {
class Engine;
class Scene;
class Object;
class Text;
}  // namespace engine

namespace menus {

inline constexpr int kLauncherSceneNumber = table::kLauncherSceneNumber;
inline constexpr const char* kLauncherSceneName = "Launcher";
inline constexpr int kSplashSceneNumber = 0;
inline constexpr const char* kSplashSceneName = "Splash";

// Offline play, for the whole run: the launcher signs in to nothing and leaves the
// connection state as it is.
void setOfflinePlay(bool on);
bool offlinePlay();

// Builds every object of the launcher scene and binds them to a new Launcher.
void buildLauncherScene(engine::Scene& scene);
void registerLauncherScene(engine::Engine& engine);
// Builds the splash scene: the logo on the cloth, under a Splash controller.
void buildSplashScene(engine::Scene& scene);
void registerSplashScene(engine::Engine& engine);

}  // namespace menus
