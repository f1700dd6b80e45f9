// The automation driver's input commands: tap, click, drag, wheel, key and type, each
// handed to the next frame as the events a player's pointer or keyboard gives.
#include "engine/AutomationParts.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/NumberText.h"

namespace engine {

using namespace automation;

namespace {

// Pointer moves between a drag's press and release, one a frame.
constexpr int kDragMoves = 4;
// The limit counts in both directions, so `wheel` takes -1000 to 1000 without 0, and each of these
// whole numbers is exact as the float the event carries.
constexpr std::int64_t kMaxWheelNotches = 1000;

}  // namespace

// An error is returned at once as the answer; nullopt means running_ now holds an answer to give
// after the frame that handles the event. A tap is turned into its object's world centre and then
// goes the way of a click: the event carries the point and not the object, so "hit" may name
// something else than PATH.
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
  // Asked before the event is pushed, so it tells what receives the point before the click can
  // change the scene.
  a["hit"] = pathOrNull(engine_.receiverAt(point));
  a["x"] = point.x;
  a["y"] = point.y;
  InputEvent e;
  e.kind = InputEvent::Kind::Click;
  e.point = point;
  engine_.pushEvent(e);
  running_ = Running::event(jsonLine(std::move(a)));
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
  // The press, kDragMoves moves and the release take a frame each: 1 + 4 + 1 = 6.
  a["frames"] = kDragMoves + 2;
  // As a mouse gives it: the press, a few moves a frame apart, the release.
  auto pointer = [](InputEvent::Kind kind, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    return e;
  };
  auto r = Running::event(jsonLine(std::move(a)));
  // Counting from 1 to kDragMoves makes the last move land on the end point before the release.
  // From x 0 to 100 the moves are at 25, 50, 75 and 100.
  for (int i = 1; i <= kDragMoves; ++i) {
    const float t = static_cast<float>(i) / kDragMoves;
    r->laterEvents.push_back(pointer(InputEvent::Kind::PointerMove,
                                     {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
  }
  r->laterEvents.push_back(pointer(InputEvent::Kind::PointerUp, to));
  // The press alone goes to the engine now; the moves and the release wait in laterEvents for the
  // frames after it.
  engine_.pushEvent(pointer(InputEvent::Kind::PointerDown, from));
  running_ = std::move(r);
  return std::nullopt;
}

std::optional<std::string> Automation::beginWheel(std::string_view args) {
  auto usage = [] { return error("usage: wheel PATH N (N whole notches, not 0)"); };
  std::string_view rest = trim(args);
  // The path may hold spaces, so the number is split off at the last one: "Main Menu/List -3"
  // gives the path "Main Menu/List" and -3 notches. Trimming first keeps a trailing space from
  // being taken for that separator.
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
  running_ = Running::event(jsonLine(std::move(a)));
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
  // The name is built back from the parsed key press, so the answer shows what was understood and
  // not the word as typed.
  a["key"] = keyPressName(*key);
  running_ = Running::event(jsonLine(std::move(a)));
  return std::nullopt;
}

// The text is neither trimmed nor unquoted: spaces at either end and quote marks are typed too,
// and a single space is a valid argument.
std::optional<std::string> Automation::beginType(std::string_view args) {
  if (args.empty()) return error("usage: type TEXT");
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::string(args);
  engine_.pushEvent(e);
  running_ = Running::event(okAnswer());
  return std::nullopt;
}

}  // namespace engine
