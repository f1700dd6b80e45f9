// The won hand's panel with the video advertisement, the won game's fireworks, and
// the waits before the table returns to the launcher.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

engine::Sequence PassPlay::Step16PerformFireworks(std::string) { co_return; }
engine::Sequence PassPlay::Step17PerformFireworks(std::string) { co_return; }
engine::Sequence PassPlay::Step98LeaveTheRoomWait() { co_return; }
engine::Sequence PassPlay::Step99LeaveTheGameWait() { co_return; }
