// Retries the preference store's flush every few seconds of real time while a failed
// flush has left writes unsaved, so that they land once space or write access comes
// back even when the game writes nothing more. A frame pump of the engine's own: with
// the store saved it costs one look a frame and never wakes the loop.
#pragma once

namespace engine {

constexpr double kSaveRetrySeconds = 3;

// Registers the pump once per process (every engine does this as it starts).
void ensureSaveRetry();

}  // namespace engine
