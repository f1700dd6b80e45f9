#include "app/LauncherStandIn.h"

#include "engine/Engine.h"
#include "table/TableScene.h"

namespace app {

namespace {

class LauncherStandIn : public engine::Component {
 public:
  void awake() override { engine::Engine::instance().loadScene(table::kTableSceneNumber); }
};

}  // namespace

void registerLauncherStandIn(engine::Engine& engine) {
  engine.registerScene(kLauncherSceneNumber, kLauncherSceneName,
                       [](engine::Scene& scene) { scene.root().addComponent<LauncherStandIn>(); });
}

}  // namespace app
