// The automation driver: the command queue fed by the reader thread, the pacing of
// commands against frames, the commands that run frames (frames, seconds, until,
// load) and their answers. Input commands are in AutomationInput.cpp, queries in
// AutomationQueries.cpp, the reading of a line's words in AutomationParsing.cpp.
#include "engine/Automation.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/AutomationParts.h"
#include "engine/Engine.h"
#include "platform/Log.h"

namespace engine {

using namespace automation;

namespace {

// How often a running command asks whether its answer can still be delivered.
constexpr std::int64_t kOutputCheckFrames = 60;

// The list that `help` returns. It is separate from the comparisons in dispatch, so a new command
// has to be entered in both places.
constexpr std::string_view kCommands[] = {"frames N",
                                          "seconds T",
                                          "until KEY VALUE T",
                                          "tap PATH",
                                          "click X Y",
                                          "drag X1 Y1 X2 Y2",
                                          "wheel PATH N",
                                          "key NAME",
                                          "type TEXT",
                                          "get PATH",
                                          "find NAME",
                                          "find tag:TAG",
                                          "tree",
                                          "pref has KEY",
                                          "pref get KEY",
                                          "pref set KEY int N",
                                          "pref set KEY text TEXT",
                                          "pref delete KEY",
                                          "state",
                                          "load N",
                                          "scene",
                                          "screenshot FILE",
                                          "window W H",
                                          "help",
                                          "quit"};

}  // namespace

// Missing callbacks are replaced by defaults for standard output, so the rest of the class can
// call both without testing them.
Automation::Automation(Engine& engine, AnswerSink sink, OutputCheck outputOpen)
    : engine_(engine), sink_(std::move(sink)), outputOpen_(std::move(outputOpen)) {
  // Must come before the default sink is filled in, because an empty sink_ is what shows that
  // answers go to standard output. A caller's own sink without a check is taken to be open at all
  // times.
  if (!outputOpen_) outputOpen_ = sink_ ? OutputCheck([] { return true; }) : fdOpen(STDOUT_FILENO);
  if (!sink_) {
    sink_ = [](const std::string& line) {
      std::string out = line + "\n";
      bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
      return std::fflush(stdout) == 0 && ok;
    };
  }
}

// The reader may be blocked in poll with no input coming, so a byte in the stop pipe wakes it. The
// pipe is closed only after the join, since readLoop polls its read end until it returns. A
// joinable reader implies that the pipe was created.
Automation::~Automation() {
  if (reader_.joinable()) {
    char c = 0;
    while (::write(stopPipe_[1], &c, 1) < 0 && errno == EINTR) {
    }
    reader_.join();
  }
  // Descriptors still at -1 were never opened, as when startReader was not called.
  for (int fd : stopPipe_)
    if (fd >= 0) ::close(fd);
}

// write may take only part of a line, so the loop goes on from the bytes already done. An
// interrupted call is repeated; any other error, or a write of nothing, reports the answer as
// undelivered.
Automation::AnswerSink Automation::fdSink(int fd) {
  return [fd](const std::string& line) {
    std::string out = line + "\n";
    std::size_t done = 0;
    while (done < out.size()) {
      ssize_t n = ::write(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  };
}

// Polls with a timeout of 0, so a running command is not held up. Only an error, hang-up or
// invalid descriptor counts as closed: a pipe that is merely full reports none of these and still
// counts as open, as does a failed poll.
Automation::OutputCheck Automation::fdOpen(int fd) {
  return [fd] {
    pollfd p{fd, POLLOUT, 0};
    int rc;
    while ((rc = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return rc < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
  };
}

// Does nothing while a reader exists. If the stop pipe cannot be created, the input is declared
// ended, because a headless betweenFrames would otherwise wait for commands that no thread
// delivers.
void Automation::startReader(int fd) {
  if (reader_.joinable()) return;
  if (::pipe(stopPipe_) != 0) {
    platform::logLine("Automation: cannot create the reader's stop pipe; input is not read");
    endOfInput();
    return;
  }
  reader_ = std::thread([this, fd] { readLoop(fd); });
}

// Runs on the reader thread and touches the driver's shared state only through submit, push and
// endOfInput. Bytes after the last newline stay in the buffer for the next read: "state\nfra"
// queues "state" and keeps "fra".
void Automation::readLoop(int fd) {
  std::string buffer;
  bool discarding = false;  // inside a line longer than kMaxLineBytes
  char chunk[4096];
  while (true) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The stop pipe is looked at before the input, so pending commands cannot delay the
    // destructor. Returning here skips endOfInput, which has no one left to serve.
    if (fds[1].revents != 0) return;  // the driver is going away
    // An invalid descriptor would make every poll return at once, so it ends the input instead of
    // spinning.
    if (fds[0].revents & POLLNVAL) break;
    if (fds[0].revents == 0) continue;
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    // An interrupted read, or a non-blocking descriptor with nothing ready, goes back to poll. A
    // result of 0 is the end of input and leaves the loop below.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t from = 0, nl;
    while ((nl = buffer.find('\n', from)) != std::string::npos) {
      // This newline closes the overlong line. A marker is queued in its place, so the client
      // still gets exactly one answer for it, in order.
      if (discarding) {
        discarding = false;
        push(Queued{{}, true});
      } else {
        submit(buffer.substr(from, nl - from));
      }
      from = nl + 1;
    }
    buffer.erase(0, from);
    // Only an unfinished line is measured here; one completed by the last chunk may be slightly
    // over the limit and is refused in begin. Clearing the buffer, again and again while the line
    // goes on, bounds the memory to about the limit plus one chunk.
    if (buffer.size() > kMaxLineBytes) {
      discarding = true;
      buffer.clear();
    }
  }
  // Input that ends inside an overlong line still owes that line its error answer.
  if (discarding) {
    push(Queued{{}, true});
  } else if (!buffer.empty()) {
    submit(buffer);  // a last line without its newline
  }
  endOfInput();
}

// Drops one carriage return, so lines ending in CR LF read the same as those ending in LF.
void Automation::submit(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  push(Queued{std::move(line), false});
}

// The lock is released before the signals, so the woken thread does not run straight into it. Two
// are needed: the condition variable serves the headless wait in betweenFrames, wake a back-end
// that sleeps by itself.
void Automation::push(Queued q) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(q));
  }
  queued_.notify_one();
  engine_.backend().wake();
}

// Sets a flag rather than queuing an entry. betweenFrames consults it only once the queue is
// empty, so commands read before the end are still run.
void Automation::endOfInput() {
  {
    std::lock_guard lock(mutex_);
    inputEnded_ = true;
  }
  queued_.notify_one();
  engine_.backend().wake();
}

// A failed write is treated as the end of the run: stopped_ keeps betweenFrames from taking
// another command and makes it quit the engine.
bool Automation::answer(const std::string& line) {
  if (sink_(line)) return true;
  platform::logLine("Automation: the answer could not be written; stopping");
  stopped_ = true;
  return false;
}

// The order matters: first the running command is credited with the frame just run and perhaps
// answered, then a quit by the game is noticed, and only then are new commands taken. A command
// whose frame quit the game thus gets its answer before the run stops.
void Automation::betweenFrames() {
  // The loop must not sleep while a command runs in real time: a redraw request
  // keeps frames coming at the display's pace.
  auto keepFramesComing = [this] {
    if (!engine_.backend().headless()) {
      InputEvent e;
      e.kind = InputEvent::Kind::Redraw;
      engine_.pushEvent(e);
    }
  };
  if (running_ && !stopped_) {
    if (auto a = afterFrame()) answer(*a);
  }
  // The game quit by itself (Exit pressed, the window closed): the command that made
  // it quit has its answer, and nothing more is run.
  if (engine_.quitRequested()) stopped_ = true;
  // Commands that answer at once are worked off in a row without a frame between them. The loop
  // ends when one sets running_, or when the run stops.
  while (!stopped_ && !running_) {
    Queued next;
    {
      std::unique_lock lock(mutex_);
      if (queue_.empty()) {
        if (inputEnded_) {
          stopped_ = true;
          break;
        }
        // With a window, an empty queue returns without asking for a redraw, and push wakes the
        // back-end when a line arrives. Headless, the thread waits here, which holds the game
        // still between commands.
        if (!engine_.backend().headless()) return;
        queued_.wait(lock, [this] { return !queue_.empty() || inputEnded_; });
        // The wait also ends when the input does, so the queue is tested again before anything is
        // taken from it.
        continue;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // Here the lock is already released, so the reader can go on queuing while a command is
    // carried out. An overlong line carries no text and is answered without begin.
    auto a = next.tooLong ? std::optional(error("line too long")) : begin(next.line);
    if (a) answer(*a);
  }
  if (stopped_) {
    engine_.quit();
    return;
  }
  keepFramesComing();
}

// Does by itself what Engine::run and betweenFrames do together: one afterFrame call per frame
// until the answer comes.
std::string Automation::execute(std::string_view line) {
  auto a = begin(line);
  while (!a) {
    engine_.runFrame();
    a = afterFrame();
  }
  return *a;
}

std::optional<std::string> Automation::begin(std::string_view line) {
  // Only one command can hold running_, and starting another would discard the first without its
  // answer. betweenFrames does not get here while one runs; direct callers can.
  if (running_) return error("a command is still running");
  if (line.size() > kMaxLineBytes) return error("line too long");
  std::string_view rest = line;
  std::string_view command = takeWord(rest);
  if (command.empty()) return error("empty command");
  if (!rest.empty()) rest.remove_prefix(1);  // the one separator; `type` keeps the rest as is
  return dispatch(command, rest);
}

// Either returns the answer or, for a command that needs frames, leaves its state in running_ and
// returns nullopt.
std::optional<std::string> Automation::dispatch(std::string_view command, std::string_view args) {
  if (command == "frames") return beginFrames(args);
  if (command == "seconds") return beginSeconds(args);
  if (command == "until") return beginUntil(args);
  if (command == "tap" || command == "click") return beginClick(command, args);
  if (command == "drag") return beginDrag(args);
  if (command == "wheel") return beginWheel(args);
  if (command == "key") return beginKey(args);
  if (command == "type") return beginType(args);
  if (command == "load") return beginLoad(args);
  if (command == "window") return beginWindow(args);
  if (command == "get") return get(args);
  if (command == "find") return find(args);
  if (command == "tree") return tree();
  if (command == "pref") return pref(args);
  if (command == "state") return state();
  if (command == "scene") return scene();
  if (command == "screenshot") return screenshot(args);
  if (command == "help") {
    Json a = okObject();
    a["commands"] = kCommands;
    return jsonLine(std::move(a));
  }
  // The flag stops later commands, but this answer is still returned and written before
  // betweenFrames leaves its loop.
  if (command == "quit") {
    stopped_ = true;
    engine_.quit();
    return okAnswer();
  }
  return error("unknown command: " + std::string(command));
}

// Words after the count are refused, so "frames 5 x" gives the usage error. A count of 0 is
// answered on the spot with "frames" 0, since afterFrame would first run a frame.
std::optional<std::string> Automation::beginFrames(std::string_view args) {
  std::string_view rest = args;
  auto n = parseInt(takeWord(rest));
  if (!n || !trim(rest).empty() || *n < 0 || *n > kMaxFrames)
    return error("usage: frames N (0 to " + std::to_string(kMaxFrames) + ")");
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Frames;
  r->frameLimit = *n;
  running_ = std::move(r);
  if (*n == 0) return finish(*running_);
  return std::nullopt;
}

// Sets both a clock deadline and a frame limit; realTime decides which of them afterFrame obeys.
// Headless, 0.5 seconds means 30 frames, however fast they run.
std::optional<std::string> Automation::beginSeconds(std::string_view args) {
  std::string_view rest = args;
  auto t = parseSeconds(takeWord(rest));
  if (!t || !trim(rest).empty())
    return error("usage: seconds T (0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ")");
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Seconds;
  r->realTime = !engine_.backend().headless();
  r->start = engine_.backend().now();
  r->deadline = r->start + *t;
  r->frameLimit = framesFor(*t);
  running_ = std::move(r);
  if (*t == 0) return finish(*running_);
  return std::nullopt;
}

std::optional<std::string> Automation::beginUntil(std::string_view args) {
  auto usage = [] { return error("usage: until KEY VALUE T"); };
  std::string_view rest = trim(args);
  std::string key;
  if (!takeArg(rest, key)) return usage();
  rest = trim(rest);
  // The time is split off from the end, so the value may hold spaces without quotes: in "phase
  // Your turn 5" the key is phase, the time 5 and the value "Your turn".
  std::size_t lastSpace = rest.find_last_of(" \t");
  if (lastSpace == std::string_view::npos) return usage();
  auto t = parseSeconds(rest.substr(lastSpace + 1));
  if (!t) return usage();
  std::string value;
  if (!wholeArg(rest.substr(0, lastSpace), value)) return usage();
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Until;
  r->realTime = !engine_.backend().headless();
  r->start = engine_.backend().now();
  r->deadline = r->start + *t;
  r->frameLimit = framesFor(*t);
  r->key = std::move(key);
  r->value = std::move(value);
  // The state is read once before any frame, so a value that already matches is answered with
  // "frames" 0.
  r->lastValue = stateField(engine_, r->key);
  running_ = std::move(r);
  if (running_->lastValue == running_->value || *t == 0) return finish(*running_);
  return std::nullopt;
}

std::optional<std::string> Automation::beginLoad(std::string_view args) {
  std::string_view rest = args;
  auto n = parseInt(takeWord(rest));
  // The range is checked on the wide number, because the casts below would otherwise turn a huge
  // one into some other scene's number.
  if (!n || !trim(rest).empty() || *n < std::numeric_limits<int>::min() ||
      *n > std::numeric_limits<int>::max())
    return error("usage: load N");
  if (!engine_.hasScene(static_cast<int>(*n))) return error("no scene " + std::to_string(*n));
  engine_.loadScene(static_cast<int>(*n));
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Load;
  running_ = std::move(r);
  return std::nullopt;
}

// The size takes effect over later frames, so the command waits for it in afterFrame. After 60
// frames it answers anyway, with the size actually reached rather than an error.
std::optional<std::string> Automation::beginWindow(std::string_view args) {
  std::string_view rest = args;
  auto w = parseInt(takeWord(rest));
  auto h = parseInt(takeWord(rest));
  constexpr std::int64_t kLargest = 16384;
  if (!w || !h || !trim(rest).empty() || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest)
    return error("usage: window W H (1 to " + std::to_string(kLargest) + ")");
  std::string why;
  if (!engine_.backend().resizeWindow(static_cast<int>(*w), static_cast<int>(*h), why))
    return error(why);
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Window;
  r->asked = {static_cast<int>(*w), static_cast<int>(*h)};
  r->frameLimit = 60;
  running_ = std::move(r);
  return std::nullopt;
}

// Must be called exactly once after each frame, since each call counts one. It tests whether the
// running command is complete and returns its answer, or nullopt while more frames are needed.
std::optional<std::string> Automation::afterFrame() {
  if (!running_) return std::nullopt;
  Running& r = *running_;
  ++r.frames;
  bool done = false;
  switch (r.kind) {
    case Running::Kind::Frames:
      done = r.frames >= r.frameLimit;
      break;
    case Running::Kind::Seconds:
      done = r.realTime ? engine_.backend().now() >= r.deadline : r.frames >= r.frameLimit;
      break;
    case Running::Kind::Until:
      r.lastValue = stateField(engine_, r.key);
      done = r.lastValue == r.value ||
             (r.realTime ? engine_.backend().now() >= r.deadline : r.frames >= r.frameLimit);
      break;
    case Running::Kind::Event:
      // Hands over one event per frame and finishes a frame after the last, when that one has been
      // handled. With five later events, calls 1 to 5 push them and call 6 answers.
      done = r.nextEvent >= r.laterEvents.size();
      if (!done) engine_.pushEvent(r.laterEvents[r.nextEvent++]);
      break;
    case Running::Kind::Load:
      done = true;
      break;
    case Running::Kind::Window: {
      // A window manager may take a while, and HiDPI screens draw more pixels than
      // points: the drawable area's shape is what counts, and the canvas in force
      // follows it at the start of the next frame.
      const PixelSize view = engine_.backend().viewSize();
      // Compares the proportions by cross-multiplying, which avoids division: 800 x 600 asked and
      // 1600 x 1200 drawn give 960000 on both sides. The 64-bit products cannot overflow.
      const bool shaped = static_cast<std::int64_t>(view.width) * r.asked.height ==
                          static_cast<std::int64_t>(view.height) * r.asked.width;
      done = (shaped && Engine::canvas() == canvasForWindow(view.width, view.height)) ||
             r.frames >= r.frameLimit;
      break;
    }
  }
  // Nobody can read the answer any more: the run ends now rather than when the count or
  // the time has run out.
  if (!done && r.frames % kOutputCheckFrames == 1 && !outputOpen_()) {
    platform::logLine("Automation: the answers can no longer be written; stopping");
    stopped_ = true;
    done = true;
  }
  // A run of frames ends early when the game quits under it (a closed window).
  if (!done && !engine_.quitRequested()) return std::nullopt;
  return finish(r);
}

// Taking ownership first leaves running_ empty, so the next command can begin, while `owned` keeps
// r alive until the answer is built. Callers must not use their reference to the command
// afterwards.
std::optional<std::string> Automation::finish(Running& r) {
  std::unique_ptr<Running> owned = std::move(running_);
  Json a = okObject();
  switch (r.kind) {
    case Running::Kind::Frames:
      a["frames"] = r.frames;
      return jsonLine(std::move(a));
    case Running::Kind::Seconds:
      a["frames"] = r.frames;
      // To the microsecond: a difference of two clock readings is no closer than that
      // (headless, six sixtieths make 0.09999999999999999 otherwise).
      a["seconds"] = std::round((engine_.backend().now() - r.start) * 1e6) / 1e6;
      return jsonLine(std::move(a));
    case Running::Kind::Until:
      // Compared afresh, so a run that ended by time or by the game quitting reports false along
      // with the last value read, or null if the state gave none.
      a["reached"] = r.lastValue == r.value;
      a["frames"] = r.frames;
      a["value"] = r.lastValue ? Json(*r.lastValue) : Json(nullptr);
      return jsonLine(std::move(a));
    case Running::Kind::Event:
      return r.eventAnswer;
    case Running::Kind::Load:
      // The scene that is active now: a scene may open another as it starts.
      return scene();
    case Running::Kind::Window: {
      const PixelSize view = engine_.backend().viewSize();
      const Canvas canvas = Engine::canvas();
      a["width"] = view.width;
      a["height"] = view.height;
      a["canvas"] = Json::array({canvas.width, canvas.height});
      a["arrangement"] = arrangementName(canvas.arrangement);
      a["frames"] = r.frames;
      return jsonLine(std::move(a));
    }
  }
  return error("internal: unknown command state");
}

}  // namespace engine
