// Which SDL renderer the window uses. Where no GPU is present, the light path:
// SDL's software renderer on a plain window framebuffer, instead of OpenGL
// emulated on the processor at several times the memory.
#pragma once

#include <string>

namespace engine {

struct RendererChoice {
  enum class Kind { UserDriver, Software, Accelerated } kind = Kind::Software;
  std::string reason;  // for the log
};

// userDriver: the SDL_RENDER_DRIVER setting (null or empty when unset).
RendererChoice chooseRenderer(const char* userDriver, bool gpuPresent);

// True when a GPU render node (/dev/dri/renderD*) exists; always true on Android.
bool gpuRenderNodePresent();

}  // namespace engine
