// The table scene ("PassPlay", number 2): its objects, bound to the controller's fields.
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace table {

inline constexpr int kTableSceneNumber = 2;
inline constexpr const char* kTableSceneName = "PassPlay";
// The launcher, which the table opens when a game has been won or left.
inline constexpr int kLauncherSceneNumber = 1;

// Builds every object of the table scene and binds them to a new PassPlay controller.
void buildTableScene(engine::Scene& scene);
// Registers the table scene with the engine.
void registerTableScene(engine::Engine& engine);

}  // namespace table
