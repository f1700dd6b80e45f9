// What the automation driver's files share: the command that runs over frames, the
// answer lines, the reading of a command line's words and numbers
// (AutomationParsing.cpp) and of the scene controller's state (AutomationQueries.cpp).
// The commands themselves are listed in engine/Automation.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Automation.h"
#include "engine/Backend.h"
#include "engine/Json.h"
#include "engine/Object.h"

namespace engine {

// A command that needs frames: what it waits for and what it has seen so far.
struct Automation::Running {
  enum class Kind { Frames, Seconds, Until, Event, Load, Window } kind = Kind::Frames;
  std::int64_t frameLimit = 0;  // frames to run; with a window, Seconds and Until use deadline
  bool realTime = false;
  double start = 0, deadline = 0;
  std::int64_t frames = 0;
  std::string key, value;                // Until
  std::optional<std::string> lastValue;  // Until: the field's text after the last frame
  std::string eventAnswer;               // Event: the answer, ready before the frame
  std::vector<InputEvent> laterEvents;   // Event: one handed to each following frame
  std::size_t nextEvent = 0;
  PixelSize asked;  // Window: the size asked for

  // An input command: its answer is ready now and given after the frame that handles
  // its event (after the last of laterEvents).
  static std::unique_ptr<Running> event(std::string answer) {
    auto r = std::make_unique<Running>();
    r->kind = Kind::Event;
    r->eventAnswer = std::move(answer);
    return r;
  }
};

namespace automation {

// Answers.
inline std::string error(std::string_view message) {
  return jsonLine(Json{{"ok", false}, {"error", message}});
}
inline Json okObject() { return Json{{"ok", true}}; }
inline std::string okAnswer() { return jsonLine(okObject()); }
// null for a missing object, else its path.
inline Json pathOrNull(const Object* o) { return o ? Json(o->path()) : Json(nullptr); }

// A command line's words and numbers. Words are separated by spaces and tabs.
std::string_view trim(std::string_view s);
// Takes the next word (up to white space) off the front of `rest`; what follows the
// word is left as it is.
std::string_view takeWord(std::string_view& rest);
// Length of the JSON string literal at the start of s (quotes included), 0 if none ends.
std::size_t quotedLength(std::string_view s);
std::optional<std::string> decodeQuoted(std::string_view literal);
// One argument: a JSON string in quotes, or one word.
bool takeArg(std::string_view& rest, std::string& out);
// The whole rest as one argument: a JSON string in quotes, or the text as written.
bool wholeArg(std::string_view rest, std::string& out);
// A whole number, "+" allowed in front; nothing else on the word.
std::optional<std::int64_t> parseInt(std::string_view s);
// Seconds from 0 to Automation::kMaxSeconds.
std::optional<double> parseSeconds(std::string_view s);
// Headless frames for T seconds.
std::int64_t framesFor(double seconds);

// The scene controller's state, or nullopt when the scene has none.
std::optional<Json> controllerState(const Engine& engine);
// The controller state's top-level field `key` in its text form; nullopt when there
// is no controller, no such field, or the state is not readable.
std::optional<std::string> stateField(const Engine& engine, const std::string& key);

}  // namespace automation
}  // namespace engine
