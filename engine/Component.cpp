/*
 * Links a component to the live engine and its scene, and copes when either is absent.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/Log.h"

namespace engine {

Component::~Component() {
  // The engine keeps raw pointers to components (focus, drag, pending layout), which would dangle
  // otherwise.
  if (Engine* e = Engine::instanceOrNull()) e->forget(this);
}

bool Component::focused() const {
  const Engine* e = Engine::instanceOrNull();
  return e && e->hasFocus(*this);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A hidden object's switch changes nothing on screen, so no frame is requested.
  if (object_ && object_->visible()) Engine::requestRedraw();
}

void Component::startSequence(Sequence sequence) {
  Scene* scene = object_ ? object_->scene() : nullptr;
  if (!scene) {
    // Dropping it destroys the coroutine frame unrun.
    platform::logLine(
        "Component::startSequence: the component is not in a scene; sequence dropped");
    return;
  }
  scene->scheduler().start(std::move(sequence));
}

}  // namespace engine
