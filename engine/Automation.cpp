#include "engine/Automation.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "platform/PreferenceStore.h"

namespace engine {

// A command that needs frames: what it waits for and what it has seen so far.
struct Automation::Running {
  enum class Kind { Frames, Seconds, Until, Event, Load } kind = Kind::Frames;
  std::int64_t frameLimit = 0;  // frames to run; with a window, Seconds and Until use deadline
  bool realTime = false;
  double start = 0, deadline = 0;
  std::int64_t frames = 0;
  std::string key, value;                // Until
  std::optional<std::string> lastValue;  // Until: the field's text after the last frame
  std::string eventAnswer;               // Event: the answer, ready before the frame
  std::vector<InputEvent> laterEvents;   // Event: one handed to each following frame
  std::size_t nextEvent = 0;
};

namespace {

// How often a running command asks whether its answer can still be delivered.
constexpr std::int64_t kOutputCheckFrames = 60;
// Pointer moves between a drag's press and release, one a frame.
constexpr int kDragMoves = 4;
constexpr std::int64_t kMaxWheelNotches = 1000;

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
                                          "help",
                                          "quit"};

std::string error(std::string_view message) {
  return jsonLine(Json{{"ok", false}, {"error", message}});
}

Json okObject() { return Json{{"ok", true}}; }
std::string okAnswer() { return jsonLine(okObject()); }

// null for a missing object, else its path.
Json pathOrNull(const Object* o) { return o ? Json(o->path()) : Json(nullptr); }

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next word (up to white space) off the front of `rest`; what follows the
// word is left as it is.
std::string_view takeWord(std::string_view& rest) {
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && !isSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Length of the JSON string literal at the start of s (quotes included), 0 if none ends.
std::size_t quotedLength(std::string_view s) {
  if (s.empty() || s.front() != '"') return 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return 0;
}

std::optional<std::string> decodeQuoted(std::string_view literal) {
  Json v = Json::parse(literal, nullptr, false);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// One argument: a JSON string in quotes, or one word.
bool takeArg(std::string_view& rest, std::string& out) {
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    std::size_t n = quotedLength(rest);
    if (n == 0) return false;
    auto decoded = decodeQuoted(rest.substr(0, n));
    if (!decoded) return false;
    out = *decoded;
    rest.remove_prefix(n);
    return rest.empty() || isSpace(rest.front());
  }
  out = std::string(takeWord(rest));
  return !out.empty();
}

// The whole rest as one argument: a JSON string in quotes, or the text as written.
bool wholeArg(std::string_view rest, std::string& out) {
  rest = trim(rest);
  if (!rest.empty() && rest.front() == '"' && quotedLength(rest) == rest.size()) {
    auto decoded = decodeQuoted(rest);
    if (!decoded) return false;
    out = *decoded;
    return true;
  }
  out = std::string(rest);
  return !out.empty();
}

std::optional<std::int64_t> parseInt(std::string_view s) {
  std::int64_t v = 0;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Headless frames for T seconds; the small margin keeps 0.1 * 60 at 6 frames.
std::int64_t framesFor(double seconds) {
  return static_cast<std::int64_t>(std::ceil(seconds * 60.0 - 1e-6));
}

std::optional<double> parseSeconds(std::string_view s) {
  auto t = parseDouble(s);
  if (!t || *t < 0 || *t > Automation::kMaxSeconds) return std::nullopt;
  return t;
}

// The widgets `get` reports on: a button, entry field or slider on the object.
struct Widgets {
  const Button* button;
  const TextEntry* entry;
  const Slider* slider;
  explicit Widgets(const Object& o)
      : button(o.getComponent<Button>()),
        entry(o.getComponent<TextEntry>()),
        slider(o.getComponent<Slider>()) {}
  // null when there is none of them.
  Json interactable() const {
    if (button) return button->interactable();
    if (entry) return entry->interactable();
    if (slider) return slider->interactable();
    return nullptr;
  }
  Json focused() const {
    if (!button && !entry && !slider) return nullptr;
    return (button && button->focused()) || (entry && entry->focused()) ||
           (slider && slider->focused());
  }
};

Json treeOf(const Object& o) {
  Json children = Json::array();
  for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(treeOf(*o.child(i)));
  return Json{{"name", o.name()}, {"active", o.activeSelf()}, {"children", std::move(children)}};
}

// The scene controller's state, or nullopt when the scene has none.
std::optional<Json> controllerState(const Engine& engine) {
  Scene* scene = engine.activeScene();
  if (!scene || !scene->controller()) return std::nullopt;
  Json state = Json::object();
  scene->controller()->writeState(state);
  return state;
}

void collectNamed(const Object& o, std::string_view name, std::vector<const Object*>& out) {
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object& c = *o.child(i);
    if (c.name() == name) out.push_back(&c);
    collectNamed(c, name, out);
  }
}

// The controller state's top-level field `key` in its text form; nullopt when there
// is no controller, no such field, or the state is not readable.
std::optional<std::string> stateField(const Engine& engine, const std::string& key) {
  auto state = controllerState(engine);
  if (!state || !state->is_object()) return std::nullopt;
  auto field = state->find(key);
  if (field == state->end()) return std::nullopt;
  return jsonText(*field);
}

}  // namespace

Automation::Automation(Engine& engine, AnswerSink sink, OutputCheck outputOpen)
    : engine_(engine), sink_(std::move(sink)), outputOpen_(std::move(outputOpen)) {
  if (!outputOpen_) outputOpen_ = sink_ ? OutputCheck([] { return true; }) : fdOpen(STDOUT_FILENO);
  if (!sink_) {
    sink_ = [](const std::string& line) {
      std::string out = line + "\n";
      bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
      return std::fflush(stdout) == 0 && ok;
    };
  }
}

Automation::~Automation() {
  if (reader_.joinable()) {
    char c = 0;
    while (::write(stopPipe_[1], &c, 1) < 0 && errno == EINTR) {
    }
    reader_.join();
  }
  for (int fd : stopPipe_)
    if (fd >= 0) ::close(fd);
}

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

Automation::OutputCheck Automation::fdOpen(int fd) {
  return [fd] {
    pollfd p{fd, POLLOUT, 0};
    int rc;
    while ((rc = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return rc < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
  };
}

void Automation::startReader(int fd) {
  if (reader_.joinable()) return;
  if (::pipe(stopPipe_) != 0) {
    consoleLog("Automation: cannot create the reader's stop pipe; input is not read");
    endOfInput();
    return;
  }
  reader_ = std::thread([this, fd] { readLoop(fd); });
}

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
    if (fds[1].revents != 0) return;  // the driver is going away
    if (fds[0].revents & POLLNVAL) break;
    if (fds[0].revents == 0) continue;
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t from = 0, nl;
    while ((nl = buffer.find('\n', from)) != std::string::npos) {
      if (discarding) {
        discarding = false;
        push(Queued{{}, true});
      } else {
        submit(buffer.substr(from, nl - from));
      }
      from = nl + 1;
    }
    buffer.erase(0, from);
    if (buffer.size() > kMaxLineBytes) {
      discarding = true;
      buffer.clear();
    }
  }
  if (discarding) {
    push(Queued{{}, true});
  } else if (!buffer.empty()) {
    submit(buffer);  // a last line without its newline
  }
  endOfInput();
}

void Automation::submit(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  push(Queued{std::move(line), false});
}

void Automation::push(Queued q) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(q));
  }
  queued_.notify_one();
  engine_.backend().wake();
}

void Automation::endOfInput() {
  {
    std::lock_guard lock(mutex_);
    inputEnded_ = true;
  }
  queued_.notify_one();
  engine_.backend().wake();
}

bool Automation::answer(const std::string& line) {
  if (sink_(line)) return true;
  consoleLog("Automation: the answer could not be written; stopping");
  stopped_ = true;
  return false;
}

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
  while (!stopped_ && !running_) {
    Queued next;
    {
      std::unique_lock lock(mutex_);
      if (queue_.empty()) {
        if (inputEnded_) {
          stopped_ = true;
          break;
        }
        if (!engine_.backend().headless()) return;
        queued_.wait(lock, [this] { return !queue_.empty() || inputEnded_; });
        continue;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    auto a = next.tooLong ? std::optional(error("line too long")) : begin(next.line);
    if (a) answer(*a);
  }
  if (stopped_) {
    engine_.quit();
    return;
  }
  keepFramesComing();
}

std::string Automation::execute(std::string_view line) {
  auto a = begin(line);
  while (!a) {
    engine_.runFrame();
    a = afterFrame();
  }
  return *a;
}

std::optional<std::string> Automation::begin(std::string_view line) {
  if (running_) return error("a command is still running");
  if (line.size() > kMaxLineBytes) return error("line too long");
  std::string_view rest = line;
  std::string_view command = takeWord(rest);
  if (command.empty()) return error("empty command");
  if (!rest.empty()) rest.remove_prefix(1);  // the one separator; `type` keeps the rest as is
  return dispatch(command, rest);
}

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
  if (command == "quit") {
    stopped_ = true;
    engine_.quit();
    return okAnswer();
  }
  return error("unknown command: " + std::string(command));
}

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
  r->lastValue = stateField(engine_, r->key);
  running_ = std::move(r);
  if (running_->lastValue == running_->value || *t == 0) return finish(*running_);
  return std::nullopt;
}

std::optional<std::string> Automation::beginClick(std::string_view command, std::string_view args) {
  Vec2 point;
  if (command == "tap") {
    std::string path;
    if (!wholeArg(args, path)) return error("usage: tap PATH");
    Scene* scene = engine_.activeScene();
    Object* o = scene ? scene->findObject(path) : nullptr;
    if (!o) return error("no object " + path);
    point = o->worldCenter();
  } else {
    std::string_view rest = args;
    auto x = parseDouble(takeWord(rest));
    auto y = parseDouble(takeWord(rest));
    if (!x || !y || !trim(rest).empty()) return error("usage: click X Y");
    point = {static_cast<float>(*x), static_cast<float>(*y)};
  }
  Json a = okObject();
  a["hit"] = pathOrNull(engine_.receiverAt(point));
  a["x"] = point.x;
  a["y"] = point.y;
  InputEvent e;
  e.kind = InputEvent::Kind::Click;
  e.point = point;
  engine_.pushEvent(e);
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Event;
  r->eventAnswer = jsonLine(std::move(a));
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginDrag(std::string_view args) {
  std::string_view rest = args;
  std::optional<double> v[4];
  for (auto& x : v) x = parseDouble(takeWord(rest));
  if (!v[0] || !v[1] || !v[2] || !v[3] || !trim(rest).empty())
    return error("usage: drag X1 Y1 X2 Y2");
  const Vec2 from{static_cast<float>(*v[0]), static_cast<float>(*v[1])};
  const Vec2 to{static_cast<float>(*v[2]), static_cast<float>(*v[3])};
  Json a = okObject();
  a["hit"] = pathOrNull(engine_.receiverAt(from));
  a["x1"] = from.x;
  a["y1"] = from.y;
  a["x2"] = to.x;
  a["y2"] = to.y;
  a["frames"] = kDragMoves + 2;
  // As a mouse gives it: the press, a few moves a frame apart, the release.
  auto pointer = [](InputEvent::Kind kind, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    return e;
  };
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Event;
  r->eventAnswer = jsonLine(std::move(a));
  for (int i = 1; i <= kDragMoves; ++i) {
    const float t = static_cast<float>(i) / kDragMoves;
    r->laterEvents.push_back(pointer(InputEvent::Kind::PointerMove,
                                     {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
  }
  r->laterEvents.push_back(pointer(InputEvent::Kind::PointerUp, to));
  engine_.pushEvent(pointer(InputEvent::Kind::PointerDown, from));
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginWheel(std::string_view args) {
  auto usage = [] { return error("usage: wheel PATH N (N whole notches, not 0)"); };
  std::string_view rest = trim(args);
  std::size_t lastSpace = rest.find_last_of(" \t");
  if (lastSpace == std::string_view::npos) return usage();
  auto n = parseInt(rest.substr(lastSpace + 1));
  std::string path;
  if (!n || *n == 0 || *n < -kMaxWheelNotches || *n > kMaxWheelNotches ||
      !wholeArg(rest.substr(0, lastSpace), path))
    return usage();
  Scene* scene = engine_.activeScene();
  Object* o = scene ? scene->findObject(path) : nullptr;
  if (!o) return error("no object " + path);
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.point = o->worldCenter();
  e.wheel = static_cast<float>(*n);
  engine_.pushEvent(e);
  Json a = okObject();
  a["x"] = e.point.x;
  a["y"] = e.point.y;
  a["notches"] = *n;
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Event;
  r->eventAnswer = jsonLine(std::move(a));
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginKey(std::string_view args) {
  std::string_view rest = args;
  std::string_view name = takeWord(rest);
  if (name.empty() || !trim(rest).empty()) return error("usage: key NAME");
  auto key = keyPressFromName(name);
  if (!key) return error("unknown key: " + std::string(name));
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key->key;
  e.shift = key->shift;
  e.ctrl = key->ctrl;
  engine_.pushEvent(e);
  Json a = okObject();
  a["key"] = keyPressName(*key);
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Event;
  r->eventAnswer = jsonLine(std::move(a));
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginType(std::string_view args) {
  if (args.empty()) return error("usage: type TEXT");
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::string(args);
  engine_.pushEvent(e);
  auto r = std::make_unique<Running>();
  r->kind = Running::Kind::Event;
  r->eventAnswer = okAnswer();
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginLoad(std::string_view args) {
  std::string_view rest = args;
  auto n = parseInt(takeWord(rest));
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
      done = r.nextEvent >= r.laterEvents.size();
      if (!done) engine_.pushEvent(r.laterEvents[r.nextEvent++]);
      break;
    case Running::Kind::Load:
      done = true;
      break;
  }
  // Nobody can read the answer any more: the run ends now rather than when the count or
  // the time has run out.
  if (!done && r.frames % kOutputCheckFrames == 1 && !outputOpen_()) {
    consoleLog("Automation: the answers can no longer be written; stopping");
    stopped_ = true;
    done = true;
  }
  // A run of frames ends early when the game quits under it (a closed window).
  if (!done && !engine_.quitRequested()) return std::nullopt;
  return finish(r);
}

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
      a["reached"] = r.lastValue == r.value;
      a["frames"] = r.frames;
      a["value"] = r.lastValue ? Json(*r.lastValue) : Json(nullptr);
      return jsonLine(std::move(a));
    case Running::Kind::Event:
      return r.eventAnswer;
    case Running::Kind::Load:
      // The scene that is active now: a scene may open another as it starts.
      return scene();
  }
  return error("internal: unknown command state");
}

std::string Automation::get(std::string_view args) const {
  std::string path;
  if (!wholeArg(args, path)) return error("usage: get PATH");
  Scene* scene = engine_.activeScene();
  Object* o = scene ? scene->findObject(path) : nullptr;
  if (!o) return error("no object " + path);
  float alpha = 1;
  for (const Object* p = o; p; p = p->parent())
    if (auto* g = p->getComponent<FadeGroup>()) alpha *= g->alpha();
  Vec3 pos = o->localPosition();
  Vec3 euler = o->localEulerAngles();
  euler = {euler.x + 0.0f, euler.y + 0.0f, euler.z + 0.0f};  // -0 reads as 0
  Vec2 world = o->worldCenter();
  // To a thousandth of a unit: a turned object's matrix is a hair off its true scale.
  const Affine m = o->worldMatrix();
  auto thousandths = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
  const float width = thousandths(o->size().x * std::hypot(m.a, m.b));
  const float height = thousandths(o->size().y * std::hypot(m.c, m.d));
  Json a = okObject();
  a["path"] = o->path();
  a["tag"] = o->tag();
  a["active"] = o->activeSelf();
  a["visible"] = o->visible();
  a["x"] = pos.x;
  a["y"] = pos.y;
  a["scale"] = o->localScale().x;
  a["rotation"] = {euler.x, euler.y, euler.z};
  a["world"] = {world.x, world.y};
  a["width"] = width;
  a["height"] = height;
  a["alpha"] = alpha;
  const Widgets widgets(*o);
  const Text* text = o->getComponentInChildren<Text>();
  // A password field answers its dots, never its text.
  a["text"] = widgets.entry ? Json(widgets.entry->shownText())
              : text        ? Json(text->text())
                            : Json(nullptr);
  a["interactable"] = widgets.interactable();
  a["value"] = widgets.slider ? Json(widgets.slider->value()) : Json(nullptr);
  a["focused"] = widgets.focused();
  const Image* img = o->getComponent<Image>();
  a["image"] = img && img->sprite() != 0 ? Json(Sprites::name(img->sprite())) : Json(nullptr);
  return jsonLine(std::move(a));
}

std::string Automation::find(std::string_view args) const {
  std::string what;
  if (!wholeArg(args, what)) return error("usage: find NAME | find tag:TAG");
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  std::vector<const Object*> found;
  if (what.rfind("tag:", 0) == 0) {
    for (Object* o : scene->findWithTag(std::string_view(what).substr(4))) found.push_back(o);
  } else {
    collectNamed(scene->root(), what, found);
  }
  Json paths = Json::array();
  for (const Object* o : found) paths.push_back(o->path());
  Json a = okObject();
  a["paths"] = std::move(paths);
  return jsonLine(std::move(a));
}

std::string Automation::tree() const {
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  Json a = okObject();
  a["tree"] = treeOf(scene->root());
  return jsonLine(std::move(a));
}

std::string Automation::pref(std::string_view args) {
  std::string_view rest = args;
  std::string_view verb = takeWord(rest);
  platform::PreferenceStore& store = platform::prefs();
  std::string key;
  auto flushed = [&store] {
    return store.flush() ? okAnswer() : error("the preferences could not be saved");
  };
  if (verb == "has" || verb == "get" || verb == "delete") {
    if (!wholeArg(rest, key)) return error("usage: pref " + std::string(verb) + " KEY");
    if (verb == "delete") {
      store.deleteKey(key);
      return flushed();
    }
    auto all = store.all();
    auto it = all.find(key);
    Json a = okObject();
    a["exists"] = it != all.end();
    if (verb == "get" && it != all.end()) {
      if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        a["kind"] = "int";
        a["value"] = *i;
      } else {
        a["kind"] = "text";
        a["value"] = std::get<std::string>(it->second);
      }
    }
    return jsonLine(std::move(a));
  }
  if (verb == "set") {
    auto usage = [] { return error("usage: pref set KEY int N | pref set KEY text TEXT"); };
    if (!takeArg(rest, key)) return usage();
    std::string_view kind = takeWord(rest);
    if (kind == "int") {
      auto n = parseInt(trim(rest));
      if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
          *n > std::numeric_limits<std::int32_t>::max())
        return error("pref set: the value must be a 32-bit integer");
      store.setInt(key, static_cast<std::int32_t>(*n));
      return flushed();
    }
    if (kind == "text") {
      // The text as written after one separator (leading spaces count), or a JSON string.
      if (!rest.empty()) rest.remove_prefix(1);
      std::string text(rest);
      if (!rest.empty() && rest.front() == '"' && quotedLength(rest) == rest.size()) {
        auto decoded = decodeQuoted(rest);
        if (!decoded) return usage();
        text = *decoded;
      }
      store.setString(key, text);
      return flushed();
    }
    return usage();
  }
  return error("usage: pref has|get|set|delete KEY ...");
}

std::string Automation::state() const {
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  auto state = controllerState(engine_);
  if (!state) return error("scene " + scene->name() + " has no controller");
  // How the preference store stands, whatever the scene.
  if (state->is_object()) {
    const platform::PreferenceStore& store = platform::prefs();
    (*state)["saveProblem"] = platform::saveProblemName(store.saveProblem());
    (*state)["unsavedWrites"] = store.hasUnsavedWrites();
  }
  Json a = okObject();
  a["state"] = std::move(*state);
  return jsonLine(std::move(a));
}

std::string Automation::scene() const {
  Scene* s = engine_.activeScene();
  if (!s) return error("no scene is open");
  Json a = okObject();
  a["scene"] = s->number();
  a["name"] = s->name();
  return jsonLine(std::move(a));
}

std::string Automation::screenshot(std::string_view args) {
  std::string path;
  if (!wholeArg(args, path)) return error("usage: screenshot FILE");
  std::string why;
  if (!engine_.backend().screenshot(path, why))
    return error("screenshot failed: " + (why.empty() ? std::string("unknown reason") : why));
  Json a = okObject();
  a["file"] = path;
  return jsonLine(std::move(a));
}

}  // namespace engine
