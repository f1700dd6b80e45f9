// Start-up of the game: data directory, preferences, random seed, back-end, engine
// and scenes, then the frame loop, driven by the automation driver when asked.
#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

// Registers every scene of the game and defines the sprites (tests and benchmarks
// build the same game on a headless engine with it).
void setUpGame(engine::Engine& engine);
// Runs the game; returns the process exit code (0 after quitting, 1 when the
// window cannot be opened, 3 and 4 for a data directory that is held or unusable, 5
// when writes were still unsaved after the last flush at quit).
int runGame(const Options& options);
// The whole command line: 2 for a bad option, 0 after --help.
int runFromCommandLine(int argc, char** argv);

}  // namespace app
