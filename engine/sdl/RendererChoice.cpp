/*
 * Picks the kind of SDL renderer from the user's driver setting and the presence of a graphics
 * card, and words the reason. The user's setting wins over what the hardware offers.
 */
#include "engine/sdl/RendererChoice.h"

#include <dirent.h>

#include <cstring>

#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

namespace engine {

RendererChoice chooseRenderer(const char* userDriver, bool gpuPresent) {
  if (userDriver && *userDriver)
    return {RendererChoice::Kind::UserDriver,
            std::string("SDL_RENDER_DRIVER=") + userDriver + " (set by the user)"};
  if (!gpuPresent) return {RendererChoice::Kind::Software, "software (no GPU render node)"};
  return {RendererChoice::Kind::Accelerated, "accelerated (GPU render node present)"};
}

bool gpuRenderNodePresent() {
#if defined(__ANDROID__)
  return true;
#elif defined(__EMSCRIPTEN__)
  // WebGL drawn by the graphics card; not by the processor (SwiftShader, llvmpipe).
  return platform::web::hardwareGraphics();
#else
  // A directory that cannot be opened counts as no GPU. A name such as renderD128 matches on its
  // first seven characters.
  DIR* dir = opendir("/dev/dri");
  if (!dir) return false;
  bool found = false;
  while (dirent* e = readdir(dir)) {
    if (std::strncmp(e->d_name, "renderD", 7) == 0) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
#endif
}

}  // namespace engine
