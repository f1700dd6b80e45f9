#include "engine/headless/HeadlessBackend.h"

#include <cstdint>

namespace engine {

namespace {

class HeadlessBackend final : public Backend {
 public:
  bool headless() const override { return true; }
  // Derived from the frame count rather than summed, so the clock never drifts.
  double now() override { return static_cast<double>(frames_) / 60.0; }
  void beginFrame() override { ++frames_; }
  void pollEvents(std::vector<InputEvent>&) override {}
  void render(const Scene&) override {}
  void waitForEvents(double) override {}
  bool screenshot(const std::string&, std::string& error) override {
    error = "screenshots need the window back-end";
    return false;
  }

 private:
  std::uint64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace engine
