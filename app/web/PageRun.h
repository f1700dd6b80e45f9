// The game in the browser's page: the engine, and the automation driver when the page
// asks for it, made to live as long as the page, with the frames on the page's loop.
#pragma once

#include <functional>
#include <memory>

#include "app/Options.h"
#include "engine/Backend.h"

namespace app::web {

// Starts the game and returns at once (the page runs it); `atQuit` makes the last
// flush when the game quits and gives the exit code.
int runInPage(const Options& options, std::unique_ptr<engine::Backend> backend,
              std::function<int()> atQuit);

}  // namespace app::web
