// The table scene ("PassPlay", number 2): its objects, bound to the controller's fields.
#pragma once

#include <memory>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace table {

struct TableState;

inline constexpr int kTableSceneNumber = 2;
inline constexpr const char* kTableSceneName = "PassPlay";
// The launcher, which the table opens when a game has been won or left.
inline constexpr int kLauncherSceneNumber = 1;

// Builds every object of the table scene and binds them, and the shared state, to a
// new PassPlay controller.
void buildTableScene(engine::Scene& scene, std::shared_ptr<TableState> state);
// Registers the table scene with the engine. Every visit to the table shares `state`
// (a fresh one when none is given): what one visit leaves, the next finds.
void registerTableScene(engine::Engine& engine, std::shared_ptr<TableState> state = nullptr);

}  // namespace table
