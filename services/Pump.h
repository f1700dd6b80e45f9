// Delivery of callbacks on the frame loop's thread: work finished elsewhere (a
// network transfer, a file written) is queued here and run by the next frame.
#pragma once

#include <functional>

namespace services {

// Runs `f` on the frame loop's thread at the next frame (never inside this call).
void post(std::function<void()> f);
// Runs what is due now: queued callbacks and finished transfers. The engine calls it
// once a frame; tests without an engine call it themselves.
void pumpNow();
// Whether anything is queued or outstanding.
bool busy();
// For a program without an engine (tests, tools): blocks until there is something
// for pumpNow() to do (a queued callback, a socket of a transfer ready, a transfer's
// timer due) or `seconds` have passed; true when woken by work. A loop of
// waitForWork and pumpNow drives the requests without spinning.
bool waitForWork(double seconds);

}  // namespace services
