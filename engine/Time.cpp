/*
 * Forwards each call to the current engine and, while there is none, answers with neutral values:
 * zero for times and frames, 1 for the scale.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

float Time::deltaTime() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->deltaTime() : 0.0f;
}

float Time::unscaledDeltaTime() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->unscaledDeltaTime() : 0.0f;
}

double Time::time() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->gameTime() : 0.0;
}

double Time::realtime() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->realTime() : 0.0;
}

float Time::timeScale() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->timeScale() : 1.0f;
}

void Time::setTimeScale(float s) {
  // Without an engine the value is dropped, not kept for a later one.
  if (Engine* e = Engine::instanceOrNull()) e->setTimeScale(s);
}

std::uint64_t Time::frameCount() {
  Engine* e = Engine::instanceOrNull();
  return e ? e->frameCount() : 0;
}

}  // namespace engine
