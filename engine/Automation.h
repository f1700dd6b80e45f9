// The automation driver: commands, one per line, run on the main thread between
// frames, each answered with exactly one JSON line ({"ok":true,...} or
// {"ok":false,"error":"..."}). End-to-end tests and scripts drive the game with it.
// Text is UTF-8; numbers are written in their shortest form (400, not 400.0; a float
// position as 0.1, not 0.100000001).
//
// Commands (arguments in CAPITALS; a KEY, PATH or VALUE holding spaces may be written
// as a JSON string in double quotes):
//   frames N              run N frames                          -> "frames"
//   seconds T             run T seconds of real time (headless: ceil(T*60) frames)
//                                                               -> "frames","seconds"
//   until KEY VALUE T     run frames until the controller state's top-level KEY reads
//                         VALUE (strings without quotes, other values as written), for
//                         at most T seconds                     -> "reached","frames","value"
//   tap PATH              click (press and release) at the centre of the object
//                                                               -> "hit" (path or null),"x","y"
//   click X Y             click at canvas point (X, Y)          -> "hit","x","y"
//   drag X1 Y1 X2 Y2      a mouse drag in canvas units: the button goes down at (X1, Y1),
//                         the pointer moves on to (X2, Y2) in 4 steps, one a frame, and
//                         the button comes up there; answered after the frame that
//                         handled the release                   -> "hit" (the receiver
//                         under the press, or null),"x1","y1","x2","y2","frames" (6)
//   wheel PATH N          the mouse wheel turned N notches (a whole number, not 0;
//                         positive away from the user) over the object's centre
//                                                               -> "x","y","notches"
//   key NAME              a key going down: Space, Return (or Enter), Backspace, Escape,
//                         Tab, Left, Right, Up, Down, Delete, Home, End, PageUp, PageDown,
//                         A..Z; "Shift+" and "Ctrl+" in front hold Shift and Control
//                         (Shift+Tab, Ctrl+V)                   -> "key"
//   type TEXT             the rest of the line as typed text
//   get PATH              "path","tag","active","visible","x","y" (local position),
//                         "scale" (local),"rotation":[x,y,z] (local, degrees),
//                         "world":[x,y] (the centre in canvas units),"width","height" (the
//                         rectangle in canvas units, to 0.001: its size times its world
//                         scale),"alpha" (with the fade groups above),"text" (an entry field's
//                         text, a dot for each character of a password field's, else
//                         that of the first label in or under it, or null),
//                         "interactable" (a button, entry field or slider on it, else
//                         null),"value" (a slider's value, else null),"focused" (whether
//                         its button, entry field or slider has the keyboard focus, else
//                         null),"image" (the sprite's name, or null)
//   find NAME | find tag:TAG                                    -> "paths":[...]
//   tree                  "tree":{"name","active","children":[...]}
//   pref has KEY          -> "exists"
//   pref get KEY          -> "exists" and, when it exists, "kind" ("int"|"text"),"value"
//   pref set KEY int N | pref set KEY text REST OF LINE | pref delete KEY
//                         flushed at once; an error when the store cannot be saved
//   state                 -> "state": the scene controller's state; the launcher's and
//                         the table's hold "unsavedLine", the line they show while a
//                         save of the preference store has failed ("" while all is
//                         saved), beside "saveProblem" ("none","diskFull","readOnly",
//                         "writeFailed") and "unsavedWrites" (writes held unsaved),
//                         which every scene's state holds
//   load N                opens scene N after the next frame    -> "scene","name" of the
//                         scene active then (a scene may open another as it starts)
//   scene                 -> "scene","name"
//   screenshot FILE       the last presented frame as PNG (window back-end only) -> "file"
//   window W H            resizes the window to W x H points (headless: the area the
//                         canvas is fitted into, any size of at least 1 x 1; a window:
//                         at least 360 x 576) and runs frames until the drawable area
//                         has that shape (at most 60); the scene is laid out again when
//                         the arrangement changes       -> "width","height" (the drawable
//                         area),"canvas":[W,H] (in units),"arrangement" ("portrait",
//                         "landscape"),"frames"
//   help                  -> "commands":[...]
//   quit                  answers, then the engine quits
// tap, click, key, type and wheel hand the event to the next frame and answer after
// that one frame (drag after its last), so the event has been handled when the answer
// arrives.
//
// Pacing: with the headless back-end the game moves only as commands ask (the loop
// waits for the next command whenever none is running), so runs are repeatable. With
// a window, frames run in real time and commands interleave with them.
//
// End of the run: after `quit`; when the game quits by itself (a `tap`, `click` or
// `key` that presses "Exit", a closed window), once the command whose frame quit
// has been answered (commands queued after it are not run); when the input has ended
// and every command read has been answered (a command still running when the input
// ends runs to its end and is answered first); and as soon as the answers can no
// longer be written (the client closed its end of standard output, or an answer
// failed). A running frames, seconds or until stops early then, within 60 frames,
// instead of running out its count or time with nobody to answer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class Engine;

class Automation {
 public:
  // Receives each answer line (without its newline); false when it could not be
  // delivered, which ends the run (nobody is listening any more).
  using AnswerSink = std::function<bool(const std::string& line)>;
  // Whether answers can still be delivered (asked while a command runs); false ends
  // the run.
  using OutputCheck = std::function<bool()>;

  static constexpr std::int64_t kMaxFrames = 10'000'000;
  static constexpr double kMaxSeconds = kMaxFrames / 60.0;
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  // Answers go to `sink`; by default to standard output, flushed after each line.
  // `outputOpen` tells whether they still can (by default: standard output's, with the
  // default sink, else always).
  explicit Automation(Engine& engine, AnswerSink sink = {}, OutputCheck outputOpen = {});
  ~Automation();  // stops and joins the reader
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // An answer sink writing whole lines to a file descriptor, and the check that its
  // reader is still there (false once a pipe's or socket's other end has closed).
  static AnswerSink fdSink(int fd);
  static OutputCheck fdOpen(int fd);

  // Reads lines from `fd` on a thread of its own and queues them; the end of input
  // queues the end of the run.
  void startReader(int fd);
  // Thread-safe: queue one command line / the end of input, and wake the back-end.
  void submit(std::string line);
  void endOfInput();

  // Engine::run's hook: answers queued commands until one needs frames. With the
  // headless back-end it waits while nothing is queued. Quits the engine at the end
  // of input or on `quit`.
  void betweenFrames();

  // The stepping parts, for callers that run frames themselves. begin answers an
  // instant command at once; a command that needs frames returns nullopt and is
  // answered by the afterFrame call that follows its last frame.
  std::optional<std::string> begin(std::string_view line);
  std::optional<std::string> afterFrame();
  bool running() const { return running_ != nullptr; }
  // begin, then Engine::runFrame until answered (tests; not inside Engine::run).
  std::string execute(std::string_view line);

 private:
  struct Running;
  struct Queued {
    std::string line;
    bool tooLong = false;
  };

  std::optional<std::string> dispatch(std::string_view command, std::string_view args);
  std::optional<std::string> beginFrames(std::string_view args);
  std::optional<std::string> beginSeconds(std::string_view args);
  std::optional<std::string> beginUntil(std::string_view args);
  std::optional<std::string> beginClick(std::string_view command, std::string_view args);
  std::optional<std::string> beginDrag(std::string_view args);
  std::optional<std::string> beginWheel(std::string_view args);
  std::optional<std::string> beginKey(std::string_view args);
  std::optional<std::string> beginType(std::string_view args);
  std::optional<std::string> beginLoad(std::string_view args);
  std::optional<std::string> beginWindow(std::string_view args);
  std::string get(std::string_view args) const;
  std::string find(std::string_view args) const;
  std::string tree() const;
  std::string pref(std::string_view args);
  std::string state() const;
  std::string scene() const;
  std::string screenshot(std::string_view args);

  std::optional<std::string> finish(Running& r);
  bool answer(const std::string& line);
  void readLoop(int fd);
  void push(Queued q);

  Engine& engine_;
  AnswerSink sink_;
  OutputCheck outputOpen_;
  std::unique_ptr<Running> running_;
  bool stopped_ = false;  // quit answered or the answers cannot be delivered

  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Queued> queue_;
  bool inputEnded_ = false;

  std::thread reader_;
  int stopPipe_[2] = {-1, -1};
};

}  // namespace engine
