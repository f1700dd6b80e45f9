// Frame time. Game time is real time scaled by the global time scale.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();          // game seconds of the current frame
  static float unscaledDeltaTime();  // real seconds of the current frame
  static double time();              // game seconds since the engine started
  static double realtime();          // real seconds since the engine started
  static float timeScale();
  static void setTimeScale(float s);  // negative values are taken as 0
  static std::uint64_t frameCount();
};

}  // namespace engine
