// Timing the frames of one kind of animation on a played table: untimed play up to
// it, timed frames while it lasts, again and again.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/TableDriver.h"

namespace bench {

// Plays on (untimed) until `busy` holds; false when it never does.
template <class Busy>
bool PlayUntil(TableDriver& table, Busy busy) {
  for (int i = 0; i < 1'000'000; ++i) {
    if (busy()) return true;
    table.advance();
  }
  return busy();
}

// Times `frame` while `busy` holds, playing on untimed between the stretches.
template <class Busy, class Frame>
void TimeBusyFrames(benchmark::State& state, TableDriver& table, Busy busy, Frame frame,
                    const char* what) {
  if (!PlayUntil(table, busy)) {
    state.SkipWithError(std::string("the table never reached ").append(what).c_str());
    return;
  }
  std::int64_t stretches = 1;
  for (auto _ : state) {
    if (!busy()) {
      state.PauseTiming();
      const bool ok = PlayUntil(table, busy);
      ++stretches;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError(
            std::string("the table did not reach ").append(what).append(" again").c_str());
        break;
      }
    }
    frame();
  }
  state.counters[what] = static_cast<double>(stretches);
  state.counters["frames_each"] =
      static_cast<double>(state.iterations()) / static_cast<double>(stretches);
}

}  // namespace bench
