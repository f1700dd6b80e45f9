/*
 * Awake registers the scope with the engine, if one exists.
 */
#include "engine/FocusScope.h"

#include "engine/Engine.h"

namespace engine {

void FocusScope::awake() {
  if (Engine* e = Engine::instanceOrNull()) e->addFocusScope(*this);
}

}  // namespace engine
