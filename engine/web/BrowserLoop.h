// The browser build's frame loop: the engine's frames run on the page's animation
// frames (requestAnimationFrame), one a frame, and stop altogether while nothing
// moves; an input event, a command or the next due wait starts them again. The page
// cannot block, so this returns at once and the loop outlives the caller.
#pragma once

#include <functional>

namespace engine {

class Engine;

// `betweenFrames` runs before each frame (and once more after the frame that quit),
// as in Engine::run; `atQuit` runs once after the game has quit. `engine` must live
// as long as the page.
void runInBrowser(Engine& engine, std::function<void()> betweenFrames,
                  std::function<void()> atQuit);

// Ends an idle stretch: the next animation frame runs a frame.
void wakeBrowserLoop();

// Whether the loop is stopped because nothing moves (for the page and its tests).
bool browserLoopIdle();

}  // namespace engine
