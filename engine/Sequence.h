// Timed sequences: C++20 coroutines that wait in game time or real time between
// their steps. A sequence is created suspended; Component::startSequence hands it
// to the scene's Scheduler, which runs its first stretch at once and resumes it at
// the first frame at or after each wait's expiry, at most once per frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

class Scheduler;

class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class Clock { Game, Real };

// Awaitable returned by wait() and waitRealtime(); only usable inside a Sequence.
struct WaitFor {
  Clock clock;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Waits t seconds of game time (the engine clock scaled by the time scale).
inline WaitFor wait(double seconds) { return {Clock::Game, seconds}; }
// Waits t seconds of real time, unaffected by the time scale.
inline WaitFor waitRealtime(double seconds) { return {Clock::Real, seconds}; }
// Waits until the next frame.
inline WaitFor nextFrame() { return {Clock::Game, 0.0}; }

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { clear(); }

  // Runs the first stretch now; keeps the sequence if it waits.
  void start(Sequence sequence);
  // Resumes every sequence whose wait has expired and that has not advanced in
  // this frame. Sequences started meanwhile count as advanced in this frame.
  void tick(std::uint64_t frame, double gameTime, double realTime);
  // Destroys every sequence (their locals too).
  void clear();

  std::size_t size() const { return entries_.size(); }
  // Seconds of real time until the earliest wait expires (timeScale converts game
  // waits); a negative value when nothing waits.
  double secondsUntilNextDue(double gameTime, double realTime, double timeScale) const;

  // Set by the engine before it starts or resumes sequences.
  void setNow(std::uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }

 private:
  friend struct WaitFor;
  struct Entry {
    Sequence::Handle handle;
    Clock clock = Clock::Game;
    double expiry = 0;
    std::uint64_t lastFrame = 0;
    bool waiting = false;
  };
  void resume(std::size_t index);
  void registerWait(Sequence::Handle h, Clock clock, double seconds);

  std::vector<Entry> entries_;
  std::vector<Sequence::Handle> due_;  // reused by tick
  std::uint64_t frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
};

}  // namespace engine
