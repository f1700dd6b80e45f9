/*
 * Keeps two pieces of process-wide state: a list of pumps, which is run and asked for its nearest
 * due time, and a callback that wakes the frame loop. The list has no lock and belongs to one
 * thread, while the callback sits behind a mutex.
 */
#include "engine/FramePump.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

namespace {

std::vector<FramePump*>& pumps() {
  static std::vector<FramePump*> list;
  return list;
}

struct Waker {
  std::mutex mutex;
  void (*wake)(void*) = nullptr;
  void* context = nullptr;
};

Waker& waker() {
  static Waker w;
  return w;
}

}  // namespace

void addFramePump(FramePump& pump) {
  auto& list = pumps();
  if (std::find(list.begin(), list.end(), &pump) == list.end()) list.push_back(&pump);
}

void removeFramePump(FramePump& pump) {
  auto& list = pumps();
  // Blanked rather than erased: runFramePumps may be walking the list.
  std::replace(list.begin(), list.end(), &pump, static_cast<FramePump*>(nullptr));
}

void runFramePumps() {
  auto& list = pumps();
  // By index: a pump may add another while it runs.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->pump();
  // Slots blanked by removeFramePump go only now, when no index into the list is in use.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

double framePumpsDue() {
  double due = -1;
  for (FramePump* p : pumps()) {
    if (!p) continue;
    double s = p->secondsUntilDue();
    // A negative answer never wins: -1, 0.5 and 0.2 give 0.2.
    if (s >= 0 && (due < 0 || s < due)) due = s;
  }
  return due;
}

void wakeFrameLoop() {
  Waker& w = waker();
  // Held during the call, so the callback and its context cannot be swapped midway; the callback
  // must not call back into either function.
  std::lock_guard<std::mutex> lock(w.mutex);
  if (w.wake) w.wake(w.context);
}

void setFrameLoopWaker(void (*wake)(void* context), void* context) {
  Waker& w = waker();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.wake = wake;
  w.context = context;
}

}  // namespace engine
