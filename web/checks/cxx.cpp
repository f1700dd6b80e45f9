// The C++ the game's sources need from the browser toolchain: coroutines through
// <coroutine> (the shim of web/shims), and exceptions thrown through a coroutine's
// frames and caught outside.
#include <coroutine>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

struct Steps {
  struct promise_type {
    int value = 0;
    std::exception_ptr error;
    Steps get_return_object() {
      return Steps{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int v) noexcept {
      value = v;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  explicit Steps(std::coroutine_handle<promise_type> h) : handle(h) {}
  Steps(Steps&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  ~Steps() {
    if (handle) handle.destroy();
  }
  // The next value, or -1 at the end; rethrows what the coroutine threw.
  int Next() {
    handle.resume();
    if (handle.promise().error) std::rethrow_exception(handle.promise().error);
    return handle.done() ? -1 : handle.promise().value;
  }
  std::coroutine_handle<promise_type> handle;
};

Steps Count(int to, bool fail) {
  for (int i = 1; i <= to; ++i) co_yield i;
  if (fail) throw std::runtime_error("deal interrupted");
}

}  // namespace

int main() {
  Steps steps = Count(3, false);
  int sum = 0;
  for (int v = steps.Next(); v != -1; v = steps.Next()) sum += v;
  if (sum != 6) return 1;
  std::string caught;
  try {
    Steps failing = Count(2, true);
    while (failing.Next() != -1) {
    }
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  if (caught != "deal interrupted") return 2;
  std::printf("C++: coroutines and exceptions through them work\n");
  return 0;
}
