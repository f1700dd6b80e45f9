#include "engine/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/WindowFit.h"
#include "platform/Log.h"

namespace engine {
namespace {

constexpr SDL_Color kBars{10, 10, 12, 255};
constexpr SDL_Color kCanvas{22, 26, 30, 255};

std::optional<Key> keyFromSdl(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    default:
      if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
      return std::nullopt;
  }
}

// Keys that move a focus or erase repeat while held; the others act once per press.
bool repeats(Key k) {
  return k == Key::Tab || k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down ||
         k == Key::Backspace || k == Key::Delete || k == Key::PageUp || k == Key::PageDown;
}

InputEvent simpleEvent(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() : start_(std::chrono::steady_clock::now()) {}
  ~SdlBackend() override;

  bool open(const WindowOptions& options, std::string& error);

  bool headless() const override { return false; }
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void pollEvents(std::vector<InputEvent>& out) override;
  void render(const Scene& scene) override;
  void waitForEvents(double seconds) override;
  void wake() override;
  double frameInterval() const override { return interval_; }
  bool screenshot(const std::string& path, std::string& error) override;
  PixelSize viewSize() const override;
  bool resizeWindow(int width, int height, std::string& error) override;
  void setTextInput(bool on, Vec2 centre, Vec2 size) override;
  std::string clipboardText() override;
  float measureText(std::string_view utf8, float fontSize) override;
  float caretOffset(std::string_view utf8, std::size_t byte, float fontSize) override;
  // The pixel size text of fontSize canvas units is drawn at now, and the canvas
  // scale; 0 when nothing can be measured (the fonts are made on first use).
  int textPixels(float fontSize, float& scale);
  void setClipboardText(std::string text) override;

 private:
  void translate(const SDL_Event& e, std::vector<InputEvent>& out);
  // A pointer event at drawable pixel (pixelX, pixelY).
  void pushPointer(InputEvent::Kind kind, float pixelX, float pixelY, bool touch,
                   std::vector<InputEvent>& out);
  // The same for a mouse event, whose position is in window points.
  void pushMouse(InputEvent::Kind kind, int x, int y, std::vector<InputEvent>& out);
  void updateInterval();
  void dropTextures();
  // Shows the painted regions of the frame (all of it when `whole`).
  void present(const std::vector<SDL_Rect>& regions, bool whole);
  // Paints the frame once more, whole and with every picture in full, and says on
  // standard error where it differs from the painting of its changed regions alone.
  void verifyRepaint(const Scene& scene, const CanvasView& view,
                     const SceneDrawer::Background& background,
                     const std::vector<SDL_Rect>& regions);

  std::chrono::steady_clock::time_point start_;
  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = true;
  bool useTarget_ = false;  // accelerated: draw into frame_ so screenshots can read it
  SDL_Texture* frame_ = nullptr;
  std::uint32_t opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  std::unique_ptr<Fonts> fonts_;  // made at the first render, not before
  std::unique_ptr<SceneDrawer> drawer_;
  std::vector<InputEvent> pending_;  // got while waiting, handed out by pollEvents
  std::uint32_t wakeEvent_ = 0;
  // Set by wake() until the next wait: the frame's own event polling may take the
  // wake-up event before the loop waits, and the wait must not sleep through it.
  std::atomic<bool> woken_{false};
  double interval_ = 1.0 / 60;
  [[maybe_unused]] std::size_t paintsAtTrim_ = 0;  // sprite paints at the last heap trim
  // A wait at least this long (in seconds) is long enough to trim the heap before.
  static constexpr double kTrimBeforeWait = 0.1;
  int outW_ = 0, outH_ = 0;
  bool haveFrame_ = false;
  // The next frame is painted whole: the window's contents are not known to be the
  // last frame (first frame, resized, uncovered, textures lost).
  bool wholeNext_ = true;
  // TENSLOTS_VERIFY_REPAINT: every partly painted frame is checked against a whole one.
  bool verify_ = false;
  long long frameCount_ = 0, checkedFrames_ = 0;
  bool fingerHeld_ = false;  // only the first finger down points; others are ignored
  SDL_FingerID finger_ = 0;
};

SdlBackend::~SdlBackend() {
  if (verify_)
    platform::logLine("repaint: " + std::to_string(checkedFrames_) +
                      " frames painted in part, each checked against a whole repaint");
  drawer_.reset();
  fonts_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
}

bool SdlBackend::open(const WindowOptions& options, std::string& error) {
  const char* userDriver = std::getenv("SDL_RENDER_DRIVER");
  RendererChoice choice = chooseRenderer(userDriver, gpuRenderNodePresent());
  bool software = choice.kind == RendererChoice::Kind::Software ||
                  (userDriver && SDL_strcasecmp(userDriver, "software") == 0);
  if (software) {
    // The software renderer's window framebuffer must stay a plain shared-memory
    // image: by default SDL would show it through an OpenGL texture, which brings
    // the whole GL stack back. (An SDL_FRAMEBUFFER_ACCELERATION setting still wins.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A card game waits for its player as long as it takes: the screen saver may start
  // meanwhile (SDL would keep the screen on, as for a film or an action game).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  sdlUp_ = true;
  // With no display SDL falls back to drivers that show nothing; a window nobody
  // can see is a failure unless SDL_VIDEODRIVER asked for one of them.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view driverName = driver ? driver : "";
  bool invisible = driverName == "offscreen" || driverName == "dummy" || driverName == "evdev";
  const char* userVideo = std::getenv("SDL_VIDEODRIVER");
  if (invisible && !(userVideo && *userVideo)) {
    error = "no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";
    return false;
  }

  const int w = std::max(1, options.width), h = std::max(1, options.height);
  const bool offscreen = driverName == "offscreen";  // no real screen to fit
  auto usableArea = [offscreen](int display, ScreenRect& out) {
    SDL_Rect r;
    if (offscreen || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0)
      return false;
    out = {r.x, r.y, r.w, r.h};
    return true;
  };
  // First without the borders, which are known only once the window is shown.
  ScreenRect usable;
  ScreenRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  if (usableArea(0, usable)) place = fitWindow(w, h, usable, {});
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // SDL's software framebuffer in a page is as large as the window in CSS pixels: a
  // canvas of the device's pixels would show it in its top left corner.
  if (choice.kind == RendererChoice::Kind::Software) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (choice.kind == RendererChoice::Kind::Accelerated) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!window_) {
    error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  // No smaller than the window where text keeps its 12 pixels.
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  // Then on the screen it opened on, with its title bar and borders.
  WindowBorders borders;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (usableArea(display >= 0 ? display : 0, usable)) {
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
      borders = {};
    ScreenRect fitted = fitWindow(w, h, usable, borders);
    if (!(fitted == place)) {
      SDL_SetWindowSize(window_, fitted.w, fitted.h);
      SDL_SetWindowPosition(window_, fitted.x, fitted.y);
    }
  }

  Uint32 rflags = 0;
  if (choice.kind == RendererChoice::Kind::Software) rflags = SDL_RENDERER_SOFTWARE;
  if (choice.kind == RendererChoice::Kind::Accelerated)
    rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && choice.kind != RendererChoice::Kind::Software) {
    platform::logLine(std::string("renderer: ") + SDL_GetError() + "; trying software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  useTarget_ = !software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  if (software_) {
    Uint32 wf = SDL_GetWindowPixelFormat(window_);
    if (wf == SDL_PIXELFORMAT_RGB888 || wf == SDL_PIXELFORMAT_ARGB8888) opaqueFormat_ = wf;
  }
  platform::logLine(std::string("renderer: ") + choice.reason + ", using " +
                    (info.name ? info.name : "?"));

  const char* verify = std::getenv("TENSLOTS_VERIFY_REPAINT");
  verify_ = verify && *verify && std::string_view(verify) != "0";

  wakeEvent_ = SDL_RegisterEvents(1);
  updateInterval();
  // Typed text is wanted only while an entry field has the focus (an input method
  // would otherwise take the table's keys).
  SDL_StopTextInput();

  // No blank frame first: the first real frame follows within milliseconds, and its
  // sprites are painted only as it needs them.
  return true;
}

void SdlBackend::updateInterval() {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    interval_ = 1.0 / mode.refresh_rate;
  else
    interval_ = 1.0 / 60;
}

void SdlBackend::dropTextures() {
  wholeNext_ = true;
  if (drawer_) drawer_->clearCaches();
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
}

PixelSize SdlBackend::viewSize() const {
  int pw = 0, ph = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0)
    SDL_GetWindowSize(window_, &pw, &ph);
  return {std::max(1, pw), std::max(1, ph)};
}

bool SdlBackend::resizeWindow(int width, int height, std::string& error) {
  if (width < kMinWindowWidth || height < kMinWindowHeight) {
    error = "the window is at least " + std::to_string(kMinWindowWidth) + "x" +
            std::to_string(kMinWindowHeight);
    return false;
  }
  SDL_SetWindowSize(window_, width, height);
  return true;
}

void SdlBackend::pushPointer(InputEvent::Kind kind, float pixelX, float pixelY, bool touch,
                             std::vector<InputEvent>& out) {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  CanvasView view = CanvasView::fit(pw, ph);
  InputEvent ev;
  ev.kind = kind;
  ev.point = view.toCanvas({pixelX, pixelY});  // on the bars it reaches nothing
  ev.touch = touch;
  out.push_back(ev);
}

void SdlBackend::pushMouse(InputEvent::Kind kind, int x, int y, std::vector<InputEvent>& out) {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  // Window points to drawable pixels (they differ on HiDPI screens).
  pushPointer(kind, x * pw / static_cast<float>(std::max(1, ww)),
              y * ph / static_cast<float>(std::max(1, wh)), false, out);
}

void SdlBackend::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.push_back(simpleEvent(InputEvent::Kind::Quit));
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          updateInterval();
          [[fallthrough]];
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          wholeNext_ = true;  // what the window showed may be gone
          out.push_back(simpleEvent(InputEvent::Kind::Redraw));
          Engine::requestRedraw();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          out.push_back(simpleEvent(InputEvent::Kind::PointerLeave));
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          fingerHeld_ = false;  // its lifting may never arrive
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures' contents are gone; paint them again.
      dropTextures();
      out.push_back(simpleEvent(InputEvent::Kind::Redraw));
      Engine::requestRedraw();
      break;
    // Touches arrive as finger events of their own, so the mouse copies SDL makes of
    // them are left out.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pushMouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                              : InputEvent::Kind::PointerUp,
                e.button.x, e.button.y, out);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pushMouse(InputEvent::Kind::PointerMove, e.motion.x, e.motion.y, out);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.type == SDL_FINGERDOWN) {
        if (fingerHeld_) break;
        fingerHeld_ = true;
        finger_ = e.tfinger.fingerId;
      } else if (!fingerHeld_ || e.tfinger.fingerId != finger_) {
        break;
      }
      InputEvent::Kind kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                              : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                       : InputEvent::Kind::PointerMove;
      if (e.type == SDL_FINGERUP) fingerHeld_ = false;
      int pw = 1, ph = 1;
      SDL_GetRendererOutputSize(renderer_, &pw, &ph);
      pushPointer(kind, e.tfinger.x * pw, e.tfinger.y * ph, true, out);
      break;
    }
    case SDL_KEYDOWN:
      if (auto k = keyFromSdl(e.key.keysym.sym); k && (!e.key.repeat || repeats(*k))) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Key;
        ev.key = *k;
        ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        ev.ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        out.push_back(ev);
      }
      break;
    case SDL_TEXTINPUT: {
      InputEvent ev;
      ev.kind = InputEvent::Kind::Text;
      ev.text = e.text.text;
      out.push_back(std::move(ev));
      break;
    }
    case SDL_TEXTEDITING: {
      InputEvent ev;
      ev.kind = InputEvent::Kind::TextEditing;
      ev.text = e.edit.text;
      out.push_back(std::move(ev));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      pushMouse(InputEvent::Kind::Wheel, x, y, out);
      float steps = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      out.back().wheel = steps;
      break;
    }
    default:
      break;  // the wake-up event and everything else carry nothing
  }
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
  out.insert(out.end(), std::make_move_iterator(pending_.begin()),
             std::make_move_iterator(pending_.end()));
  pending_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e, out);
}

void SdlBackend::waitForEvents(double seconds) {
  if (woken_.exchange(false) || !pending_.empty()) return;
  SDL_Event e;
  int got;
#if defined(__GLIBC__)
  // Painting sprites frees large scratch buffers that the allocator keeps; before a
  // wait with nothing moving (or only a caret blinking), hand them back: megabytes
  // once a screen is painted.
  if ((seconds < 0 || seconds >= kTrimBeforeWait) && drawer_ &&
      drawer_->sprites().paints() != paintsAtTrim_) {
    paintsAtTrim_ = drawer_->sprites().paints();
    malloc_trim(0);
  }
#endif
  if (seconds < 0) {
    got = SDL_WaitEvent(&e);
  } else {
    // Rounded up: waking a little early would only wait again with nothing done.
    double ms = std::ceil(seconds * 1000);
    got =
        ms <= 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(std::min(ms, 1e9)));
  }
  if (got) translate(e, pending_);
}

void SdlBackend::wake() {
  woken_ = true;
  if (wakeEvent_ == static_cast<std::uint32_t>(-1) || wakeEvent_ == 0) return;
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

void SdlBackend::render(const Scene& scene) {
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
  if (pw != outW_ || ph != outH_) {
    // Every picture is painted for the pixel size it is shown at.
    dropTextures();
    outW_ = pw;
    outH_ = ph;
  }
  if (!drawer_) {
    if (!fonts_) fonts_ = std::make_unique<Fonts>();
    drawer_ = std::make_unique<SceneDrawer>(renderer_, fonts_.get(), opaqueFormat_);
  }
  if (useTarget_ && !frame_) {
    frame_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!frame_) {
      platform::logLine(std::string("renderer: no frame texture, screenshots unavailable: ") +
                        SDL_GetError());
      useTarget_ = false;
    }
  }
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);

  CanvasView view = CanvasView::fit(pw, ph);
  SDL_Rect canvas{static_cast<int>(std::lround(view.left)), static_cast<int>(std::lround(view.top)),
                  static_cast<int>(std::lround(view.canvasWidth * view.scale)),
                  static_cast<int>(std::lround(view.canvasHeight * view.scale))};
  SceneDrawer::Background background{
      {kBars.r, kBars.g, kBars.b, 255}, {kCanvas.r, kCanvas.g, kCanvas.b, 255}, canvas};
  // Only the regions that changed are painted, over the last frame, where the target
  // still holds it: the software renderer's window surface or the frame texture. An
  // accelerated back buffer holds nothing certain after presenting.
  const bool whole = wholeNext_ || !(software_ || frame_);
  wholeNext_ = false;
  ++frameCount_;
  std::vector<SDL_Rect> regions = drawer_->drawChanges(scene, view, background, whole);
  if (verify_ && !whole && !regions.empty()) verifyRepaint(scene, view, background, regions);
  present(regions, whole);
  haveFrame_ = true;
}

void SdlBackend::present(const std::vector<SDL_Rect>& regions, bool whole) {
  if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
  if (regions.empty()) return;  // the window shows this frame already
  if (frame_) {
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return;
  }
  const bool all = whole || (regions.size() == 1 && regions[0].x == 0 && regions[0].y == 0 &&
                             regions[0].w == outW_ && regions[0].h == outH_);
  if (software_ && !all) {
    // The software renderer draws into the window's surface: only the painted
    // regions go to the screen.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, regions.data(), static_cast<int>(regions.size())) ==
        0)
      return;
  }
  SDL_RenderPresent(renderer_);
}

void SdlBackend::verifyRepaint(const Scene& scene, const CanvasView& view,
                               const SceneDrawer::Background& background,
                               const std::vector<SDL_Rect>& regions) {
  const int w = outW_, h = outH_;
  auto read = [&](std::vector<std::uint32_t>& px) {
    px.assign(static_cast<std::size_t>(w) * h, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) ==
           0;
  };
  std::vector<std::uint32_t> partial, full;
  if (!read(partial)) return;
  ++checkedFrames_;
  // Every picture in full, none left out under another.
  drawer_->setSkipCovered(false);
  drawer_->drawChanges(scene, view, background, true);
  drawer_->setSkipCovered(true);
  if (!read(full)) return;
  long long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if ((partial[i] & 0xFFFFFFu) == (full[i] & 0xFFFFFFu)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  if (differing == 0) return;
  std::string where;
  for (const SDL_Rect& r : regions) {
    char one[64];
    std::snprintf(one, sizeof one, " %dx%d+%d+%d", r.w, r.h, r.x, r.y);
    where += one;
  }
  platform::logLine("repaint: frame " + std::to_string(frameCount_) + ": " +
                    std::to_string(differing) +
                    " pixels differ from a whole repaint, the first at " + std::to_string(firstX) +
                    "," + std::to_string(firstY) + "; regions painted:" + where);
}

void SdlBackend::setTextInput(bool on, Vec2 centre, Vec2 size) {
  if (!on) {
    SDL_StopTextInput();
    return;
  }
  // The field's rectangle in window points, for the input method's window.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  CanvasView view = CanvasView::fit(pw, ph);
  Vec2 topLeft = view.toPixel({centre.x - size.x / 2, centre.y + size.y / 2});
  float kx = ww / static_cast<float>(std::max(1, pw)),
        ky = wh / static_cast<float>(std::max(1, ph));
  SDL_Rect r{static_cast<int>(topLeft.x * kx), static_cast<int>(topLeft.y * ky),
             std::max(1, static_cast<int>(size.x * view.scale * kx)),
             std::max(1, static_cast<int>(size.y * view.scale * ky))};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

float SdlBackend::measureText(std::string_view utf8, float fontSize) {
  float scale = 0;
  int px = textPixels(fontSize, scale);
  if (px < 1) return Backend::measureText(utf8, fontSize);
  return fonts_->measure(utf8, px, false) / scale;
}

float SdlBackend::caretOffset(std::string_view utf8, std::size_t byte, float fontSize) {
  float scale = 0;
  int px = textPixels(fontSize, scale);
  if (px < 1) return Backend::caretOffset(utf8, byte, fontSize);
  return fonts_->caretX(utf8, byte, px, false) / scale;
}

int SdlBackend::textPixels(float fontSize, float& scale) {
  // Measured at the pixel size the text is drawn at now.
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  scale = CanvasView::fit(pw, ph).scale;
  int px = static_cast<int>(std::lround(fontSize * scale));
  if (px < 1 || !(scale > 0)) return 0;
  if (!fonts_) fonts_ = std::make_unique<Fonts>();
  return std::min(px, 512);
}

std::string SdlBackend::clipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlBackend::setClipboardText(std::string text) { SDL_SetClipboardText(text.c_str()); }

bool SdlBackend::screenshot(const std::string& path, std::string& error) {
  if (!haveFrame_) {
    error = "no frame has been shown yet";
    return false;
  }
  if (!software_ && !frame_) {
    error = "this renderer keeps no copy of the shown frame";
    return false;
  }
  // The software renderer's window surface still holds the presented frame.
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(std::max(pw, 1)) * std::max(ph, 1) * 4);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), pw * 4);
  if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0 || pw <= 0 || ph <= 0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no alpha
  return writePng(path, rgba.data(), pw, ph, pw * 4, error);
}

}  // namespace

std::unique_ptr<Backend> createSdlBackend(const WindowOptions& options, std::string* error) {
  auto backend = std::make_unique<SdlBackend>();
  std::string why;
  if (!backend->open(options, why)) {
    if (error) *error = why;
    return nullptr;
  }
  return backend;
}

}  // namespace engine
