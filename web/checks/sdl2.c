// SDL2: the timer subsystem starts, its clock runs, and the library is the expected one.
#include <SDL.h>
#include <stdio.h>

// Starts SDL, compares its version, waits on its clock and passes one event through the queue,
// returning 1 to 3 for the step that failed.
int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    printf("SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_version linked;
  SDL_GetVersion(&linked);
  // The macros come from the headers, the other numbers from the library actually linked.
  if (linked.major != SDL_MAJOR_VERSION || linked.minor != SDL_MINOR_VERSION ||
      linked.patch != SDL_PATCHLEVEL)
    return 2;
  const Uint64 start = SDL_GetPerformanceCounter();
  // Waits a hundredth of a second; a clock standing still would hang here.
  while (SDL_GetPerformanceCounter() - start < SDL_GetPerformanceFrequency() / 100) {
  }
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_USEREVENT;
  if (SDL_PushEvent(&event) != 1 || !SDL_PollEvent(&event) || event.type != SDL_USEREVENT) return 3;
  printf("SDL %d.%d.%d: timer and events up on %s\n", linked.major, linked.minor, linked.patch,
         SDL_GetPlatform());
  SDL_Quit();
  return 0;
}
