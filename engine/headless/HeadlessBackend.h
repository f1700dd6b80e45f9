// A back-end without a window: a virtual clock that steps one 1/60 s frame per
// beginFrame, no events of its own and no drawing. Tests and simulations use it.
#pragma once

#include <memory>

#include "engine/Backend.h"

namespace engine {

std::unique_ptr<Backend> createHeadlessBackend();

}  // namespace engine
