#include "engine/Sequence.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Game time is a sum of frame deltas; without a little slack a wait of exactly
// three frames could come out a rounding error short and cost a fourth.
constexpr double kExpirySlack = 1e-6;

}  // namespace

void WaitFor::await_suspend(Sequence::Handle h) {
  h.promise().scheduler->registerWait(h, clock, seconds);
}

void Scheduler::registerWait(Sequence::Handle h, Clock clock, double seconds) {
  for (auto& e : entries_) {
    if (e.handle == h) {
      e.clock = clock;
      e.expiry = (clock == Clock::Game ? gameTime_ : realTime_) + seconds;
      e.waiting = true;
      return;
    }
  }
}

void Scheduler::start(Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return;
  h.promise().scheduler = this;
  entries_.push_back(Entry{h, Clock::Game, 0, frame_, false});
  resume(entries_.size() - 1);
}

void Scheduler::resume(std::size_t index) {
  Sequence::Handle h = entries_[index].handle;
  entries_[index].waiting = false;
  entries_[index].lastFrame = frame_;
  h.resume();  // may start further sequences, which appends to entries_
  if (h.done()) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [h](const Entry& e) { return e.handle == h; });
    if (it != entries_.end()) entries_.erase(it);
    h.destroy();
  }
}

void Scheduler::tick(std::uint64_t frame, double gameTime, double realTime) {
  setNow(frame, gameTime, realTime);
  // Sequences started during this tick are appended and have advanced already,
  // so walking by handle snapshot is enough.
  due_.clear();
  for (const auto& e : entries_) {
    if (!e.waiting || e.lastFrame == frame) continue;
    double now = e.clock == Clock::Game ? gameTime : realTime;
    if (now + kExpirySlack >= e.expiry) due_.push_back(e.handle);
  }
  // Look each handle up again: resuming one sequence can start others and move entries_.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    Sequence::Handle h = due_[i];
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [h](const Entry& e) { return e.handle == h; });
    if (it == entries_.end() || !it->waiting) continue;
    resume(static_cast<std::size_t>(it - entries_.begin()));
  }
}

void Scheduler::clear() {
  // Destroying a frame may run destructors that touch the scheduler; take the list first.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& e : entries) e.handle.destroy();
}

double Scheduler::secondsUntilNextDue(double gameTime, double realTime, double timeScale) const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_) {
    if (!e.waiting) continue;
    double s;
    if (e.clock == Clock::Real) {
      s = e.expiry - kExpirySlack - realTime;
    } else {
      if (timeScale <= 0) continue;  // frozen game time never expires
      s = (e.expiry - kExpirySlack - gameTime) / timeScale;
    }
    best = std::min(best, std::max(0.0, s));
  }
  return best == std::numeric_limits<double>::infinity() ? -1.0 : best;
}

}  // namespace engine
