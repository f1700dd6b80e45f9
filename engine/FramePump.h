// Work that lives outside the scenes but must run on the frame loop's thread: the
// engine runs every registered pump once a frame, before the scene updates, and its
// sleep between frames ends when a pump says work is due. Pumps outlive engines
// (they may be registered before the first engine exists), so the list is process-wide.
#pragma once

namespace engine {

class FramePump {
 public:
  virtual ~FramePump() = default;
  // Runs what is due now; called on the frame loop's thread.
  virtual void pump() = 0;
  // Seconds of real time until pump() has work (0: now); negative when nothing waits.
  virtual double secondsUntilDue() const = 0;
};

// Registers or unregisters a pump (frame loop's thread only). A pump removed while
// the pumps run is not run again.
void addFramePump(FramePump& pump);
void removeFramePump(FramePump& pump);
// Runs every pump once (the engine does this each frame; a program without an
// engine may call it itself).
void runFramePumps();
// The least due time of the pumps (negative when none waits).
double framePumpsDue();

// Thread-safe: ends the frame loop's sleep early so that the next frame runs now.
// Does nothing when no engine runs.
void wakeFrameLoop();
// The engine's back-end registers the function that wakes it (nullptr: none).
void setFrameLoopWaker(void (*wake)(void* context), void* context);

}  // namespace engine
