// A backup place and a games service that answer as the test says: at once (on the
// next frame, as real answers come) or when the test releases them, with success or
// failure. Each counts what it was asked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/BackupPlace.h"
#include "services/GamesService.h"
#include "services/Pump.h"

// In a namespace of their own: other fixtures script the same interfaces.
namespace scripted {

// Answers queued by a scripted service until the test lets them go.
class HeldAnswers {
 public:
  bool hold = false;  // false: every answer is posted for the next frame
  void add(std::function<void()> answer) {
    if (hold)
      held_.push_back(std::move(answer));
    else
      services::post(std::move(answer));
  }
  // Posts every held answer for the next frame.
  void release() {
    for (auto& a : held_) services::post(std::move(a));
    held_.clear();
  }
  std::size_t size() const { return held_.size(); }

 private:
  std::vector<std::function<void()>> held_;
};

class LoginPlace : public services::BackupPlace {
 public:
  static constexpr const char* kPlayerId = "PLAYER-1";
  static constexpr const char* kTicket = "TICKET-0123456789-SECRET";

  explicit LoginPlace(Kind kind = Kind::Folder, std::string where = "~/Sync/tenslots")
      : kind_(kind), where_(std::move(where)) {}
  // What the test changes while the place is installed.
  struct Script {
    bool succeed = true;
    HeldAnswers answers;
    int androidLogins = 0, customLogins = 0;
    std::string lastId;
  };
  std::shared_ptr<Script> script = std::make_shared<Script>();

  Kind kind() const override { return kind_; }
  std::string where() const override { return where_; }
  void loginWithAndroidDeviceId(
      const std::string& id,
      std::function<void(services::Result<services::LoginReply>)> done) override {
    ++script->androidLogins;
    login(id, std::move(done));
  }
  void loginWithCustomId(
      const std::string& id,
      std::function<void(services::Result<services::LoginReply>)> done) override {
    ++script->customLogins;
    login(id, std::move(done));
  }
  void getUserData(std::function<void(services::Result<services::RecordReply>)>) override {}
  void updateUserData(const services::Record&,
                      std::function<void(services::Result<bool>)>) override {}

 private:
  void login(const std::string& id,
             std::function<void(services::Result<services::LoginReply>)> done) {
    script->lastId = id;
    services::Result<services::LoginReply> r;
    if (script->succeed) {
      r.value = services::LoginReply{kPlayerId, kTicket};
    } else {
      r.failure = {services::Failure::Kind::Unreachable, "The backup place cannot be reached",
                   "connect to the place: no route"};
    }
    // Like a real place, nothing answers once the place is gone.
    script->answers.add([alive = std::weak_ptr<char>(alive_), done = std::move(done), r] {
      if (!alive.expired()) done(r);
    });
  }
  Kind kind_;
  std::string where_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class ScriptedGamesService : public services::GamesService {
 public:
  struct Script {
    bool available = true;
    bool succeed = true;
    HeldAnswers answers;
    int activations = 0, authentications = 0;
    std::vector<std::string> reports;  // "id progress" or "id score"
  };
  std::shared_ptr<Script> script = std::make_shared<Script>();

  bool available() const override { return script->available; }
  void activate() override { ++script->activations; }
  void authenticate(std::function<void(bool)> done) override {
    ++script->authentications;
    script->answers.add([done = std::move(done), ok = script->succeed] { done(ok); });
  }
  std::string userName() const override { return "Ann G"; }
  std::string userId() const override { return "G-42"; }
  void reportProgress(const std::string& id, double progress,
                      std::function<void(bool)> done) override {
    script->reports.push_back(id + " " + std::to_string(static_cast<int>(progress)));
    script->answers.add([done = std::move(done), ok = script->succeed] { done(ok); });
  }
  void reportScore(const std::string& id, std::int64_t score,
                   std::function<void(bool)> done) override {
    script->reports.push_back(id + " " + std::to_string(score));
    script->answers.add([done = std::move(done), ok = script->succeed] { done(ok); });
  }
};

// Installs a scripted place or service and returns its script.
inline std::shared_ptr<LoginPlace::Script> InstallPlace(
    services::BackupPlace::Kind kind = services::BackupPlace::Kind::Folder,
    std::string where = "~/Sync/tenslots") {
  auto place = std::make_unique<LoginPlace>(kind, std::move(where));
  auto script = place->script;
  services::setBackupPlace(std::move(place));
  return script;
}
inline std::shared_ptr<ScriptedGamesService::Script> InstallGamesService() {
  auto service = std::make_unique<ScriptedGamesService>();
  auto script = service->script;
  services::setGamesService(std::move(service));
  return script;
}

}  // namespace scripted
