#include "app/LauncherStandIn.h"

#include "engine/Engine.h"
#include "menus/Launcher.h"
#include "platform/PreferenceStore.h"
#include "table/TableScene.h"

namespace app {

namespace {

class LauncherStandIn : public engine::Component {
 public:
  void awake() override {
    loadPlayerNames();
    engine::Engine::instance().loadScene(table::kTableSceneNumber);
  }
};

}  // namespace

void loadPlayerNames() {
  Launcher::hostNickName = platform::prefs().getString("PlayerName");
  Launcher::guestNickName = platform::prefs().getString("GuestName");
}

void registerLauncherStandIn(engine::Engine& engine) {
  engine.registerScene(kLauncherSceneNumber, kLauncherSceneName,
                       [](engine::Scene& scene) { scene.root().addComponent<LauncherStandIn>(); });
}

}  // namespace app
