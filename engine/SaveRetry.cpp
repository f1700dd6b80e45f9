#include "engine/SaveRetry.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FramePump.h"
#include "platform/PreferenceStore.h"

namespace engine {

namespace {

bool failing() {
  const platform::PreferenceStore& store = platform::prefs();
  return store.saveProblem() != platform::PreferenceStore::SaveProblem::None &&
         store.hasUnsavedWrites();
}

class SaveRetry : public FramePump {
 public:
  void pump() override {
    Engine* engine = Engine::instanceOrNull();
    if (!failing() || engine == nullptr) {
      next_ = -1;
      return;
    }
    const double now = engine->realTime();
    if (engine != engine_ || next_ < 0) {
      // The first look after a failure: the flush that failed was the try of now.
      engine_ = engine;
      next_ = now + kSaveRetrySeconds;
      return;
    }
    if (now < next_) return;
    platform::prefs().flush();
    next_ = now + kSaveRetrySeconds;
  }

  double secondsUntilDue() const override {
    if (!failing()) return -1;
    const Engine* engine = Engine::instanceOrNull();
    if (engine == nullptr || engine != engine_ || next_ < 0) return 0;
    return std::max(0.0, next_ - engine->realTime());
  }

 private:
  const Engine* engine_ = nullptr;
  double next_ = -1;  // real time of the next try; negative while none is due
};

}  // namespace

void ensureSaveRetry() {
  static SaveRetry* retry = [] {
    auto* r = new SaveRetry;  // pumps outlive engines
    addFramePump(*r);
    return r;
  }();
  (void)retry;
}

}  // namespace engine
