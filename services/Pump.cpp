#include "services/Pump.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/FramePump.h"
#include "services/Http.h"

namespace services {

namespace {

struct Queue {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::function<void()>> posted;
  bool activity = false;  // set by the watcher thread, taken by waitForWork
};

Queue& queue() {
  static Queue* q = new Queue;  // never destroyed: the watcher may signal during exit
  return *q;
}

class ServicesPump : public engine::FramePump {
 public:
  void pump() override { pumpNow(); }
  double secondsUntilDue() const override {
    {
      Queue& q = queue();
      std::lock_guard<std::mutex> lock(q.mutex);
      if (!q.posted.empty()) return 0;
    }
    return detail::httpSecondsUntilDue();
  }
};

// Registered with the engine on the first piece of work, so a game that never backs
// up runs no pump at all.
void ensurePump() {
  static ServicesPump* pump = [] {
    auto* p = new ServicesPump;
    engine::addFramePump(*p);
    return p;
  }();
  (void)pump;
}

}  // namespace

namespace detail {

void signalActivity() {
  Queue& q = queue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.activity = true;
  }
  q.cv.notify_all();
  engine::wakeFrameLoop();
}

}  // namespace detail

void post(std::function<void()> f) {
  ensurePump();
  {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.posted.push_back(std::move(f));
  }
  detail::signalActivity();
}

void pumpNow() {
  ensurePump();
  std::vector<std::function<void()>> due;
  {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    due.swap(q.posted);  // what these callbacks post waits for the next pump
  }
  for (auto& f : due)
    if (f) f();
  detail::httpPump();
}

bool busy() {
  {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.posted.empty()) return true;
  }
  return httpOutstanding() > 0;
}

bool waitForWork(double seconds) {
  Queue& q = queue();
  double due = detail::httpSecondsUntilDue();
  std::unique_lock<std::mutex> lock(q.mutex);
  if (!q.posted.empty() || q.activity) {
    q.activity = false;
    return true;
  }
  if (due >= 0 && due < seconds) seconds = due;
  const bool woke = q.cv.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return q.activity || !q.posted.empty(); });
  q.activity = false;
  return woke;
}

}  // namespace services
