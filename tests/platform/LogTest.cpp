/*
 * Checks how log calls reach standard error and the registered listeners, comparing complete
 * output so that extra or missing lines fail too. The capture has to exist before the first log
 * call, since it holds only what is written during its lifetime. A Recorder keeps lines and
 * emptyings in one list, which also pins their order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/StderrTo.h"
#include "platform/TestDir.h"

namespace {

// Standard error written to a file for one scope; text() reads what came.
class CapturedStderr {
 public:
  std::string text() const {
    std::fflush(stderr);
    std::ifstream in(dir_.file("stderr"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TestDir dir_;
  // Declared after dir_, so the directory exists before the redirection starts and outlives it.
  StderrTo to_{dir_.file("stderr")};
};

// Writes down what it hears; `onHear` runs first, for listeners that act on others.
struct Recorder : platform::LogListener {
  std::vector<std::string> heard;
  std::function<void()> onHear;
  void onKeptLine(std::string_view message) override {
    if (onHear) onHear();
    heard.emplace_back(message);
  }
  void onLogEmptied() override {
    if (onHear) onHear();
    heard.emplace_back("(emptied)");
  }
};

}  // namespace

TEST(Log, EveryLineGoesToStandardErrorAndTheKeptOnesToTheListeners) {
  CapturedStderr err;
  Recorder first, second;
  platform::addLogListener(first);
  platform::addLogListener(second);
  platform::addLogListener(first);  // once is enough

  // Each break becomes one space, and no listener hears this line because it is not a kept one.
  platform::logLine("a line\nbroken\rtwice");
  platform::logKeptLine("kept");
  platform::logEmptied();
  platform::removeLogListener(first);
  platform::logKeptLine("kept later");
  platform::removeLogListener(second);
  platform::removeLogListener(second);  // not added any more: nothing happens
  platform::logKeptLine("heard by nobody");

  // logEmptied() adds nothing here; only listeners learn of it.
  EXPECT_EQ(err.text(), "a line broken twice\nkept\nkept later\nheard by nobody\n");
  EXPECT_EQ(first.heard, (std::vector<std::string>{"kept", "(emptied)"}));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"kept", "(emptied)", "kept later"}));
}

TEST(Log, AListenerRemovedWhileALineIsHeardHearsNoMore) {
  CapturedStderr err;
  Recorder remover, removed;
  remover.onHear = [&] {
    platform::removeLogListener(removed);
    platform::removeLogListener(remover);
  };
  // The order of adding matters: remover hears "one" first and takes removed out before its turn.
  platform::addLogListener(remover);
  platform::addLogListener(removed);
  platform::logKeptLine("one");
  platform::logKeptLine("two");
  EXPECT_EQ(remover.heard, (std::vector<std::string>{"one"}));
  EXPECT_TRUE(removed.heard.empty());
}
