#include "services/GamesService.h"

#include "services/Pump.h"

namespace services {
namespace {

// The desktop has no games service: every sign-in and report fails, on a later
// frame as a real answer would come.
class NoGamesService : public GamesService {
 public:
  bool available() const override { return false; }
  void activate() override {}
  void authenticate(std::function<void(bool)> done) override { fail(std::move(done)); }
  std::string userName() const override { return {}; }
  std::string userId() const override { return {}; }
  void reportProgress(const std::string&, double, std::function<void(bool)> done) override {
    fail(std::move(done));
  }
  void reportScore(const std::string&, std::int64_t, std::function<void(bool)> done) override {
    fail(std::move(done));
  }

 private:
  static void fail(std::function<void(bool)> done) {
    if (done) post([done = std::move(done)] { done(false); });
  }
};

std::unique_ptr<GamesService>& holder() {
  static std::unique_ptr<GamesService> service;
  return service;
}

}  // namespace

GamesService& gamesService() {
  auto& s = holder();
  if (!s) s = std::make_unique<NoGamesService>();
  return *s;
}

void setGamesService(std::unique_ptr<GamesService> service) { holder() = std::move(service); }

}  // namespace services
