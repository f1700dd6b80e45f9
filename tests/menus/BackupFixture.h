// The launcher scene over a scripted backup place: each request waits until the
// test answers it, with the place's record or a failure.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menus/ScreensFixture.h"
#include "services/BackupPlace.h"

// Requests wait in the vectors below in order of arrival, and the Answer and Fail methods take the
// oldest one. Logins are only collected; no method here answers them.
class ScriptedPlace : public services::BackupPlace {
 public:
  using GetDone = std::function<void(services::Result<services::RecordReply>)>;
  using UpdateDone = std::function<void(services::Result<bool>)>;

  Kind kind() const override { return Kind::Folder; }
  std::string where() const override { return "scripted"; }
  void loginWithAndroidDeviceId(
      const std::string& id,
      std::function<void(services::Result<services::LoginReply>)> done) override {
    logins.push_back({id, std::move(done)});
  }
  void loginWithCustomId(
      const std::string& id,
      std::function<void(services::Result<services::LoginReply>)> done) override {
    logins.push_back({id, std::move(done)});
  }
  void getUserData(GetDone done) override { gets.push_back(std::move(done)); }
  void updateUserData(const services::Record& set, UpdateDone done) override {
    updates.push_back({set, std::move(done)});
  }

  // The oldest read answered with the record (nullopt: a reply without a data map).
  void AnswerGet(const services::RecordReply& reply) {
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_FALSE(gets.empty());
    // The callback is taken out and its entry erased before the call, because the callback may
    // send another request, which grows the same vector.
    GetDone done = std::move(gets.front());
    gets.erase(gets.begin());
    services::Result<services::RecordReply> r;
    r.value = reply;
    done(std::move(r));
  }
  // Sends the record as it stands now, not as it was when the read was asked for, so an update
  // answered in between is seen.
  void AnswerGet() { AnswerGet(record); }
  void FailGet(const services::Failure& f) {
    ASSERT_FALSE(gets.empty());
    GetDone done = std::move(gets.front());
    gets.erase(gets.begin());
    services::Result<services::RecordReply> r;
    r.failure = f;
    done(std::move(r));
  }
  // The oldest update applied to the record and answered; or failed.
  void AnswerUpdate() {
    ASSERT_FALSE(updates.empty());
    // The pair is moved into a hidden object that set and done refer to, so both outlive the
    // erase.
    auto [set, done] = std::move(updates.front());
    updates.erase(updates.begin());
    // Merges key by key: keys that the update does not name keep their values. FailUpdate leaves
    // the record alone.
    for (const auto& [k, v] : set) record[k] = v;
    services::Result<bool> r;
    r.value = true;
    done(std::move(r));
  }
  void FailUpdate(const services::Failure& f) {
    ASSERT_FALSE(updates.empty());
    UpdateDone done = std::move(updates.front().second);
    updates.erase(updates.begin());
    services::Result<bool> r;
    r.failure = f;
    done(std::move(r));
  }

  services::Record record;
  std::vector<std::pair<std::string, std::function<void(services::Result<services::LoginReply>)>>>
      logins;
  std::vector<GetDone> gets;
  std::vector<std::pair<services::Record, UpdateDone>> updates;
};

class BackupFixture : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    auto place = std::make_unique<ScriptedPlace>();
    // The raw pointer is taken before ownership moves to the services; it lets the tests reach the
    // queues.
    place_ = place.get();
    services::setBackupPlace(std::move(place));
  }
  void TearDown() override {
    // The base is torn down while the scripted place is still installed; place_ must not be used
    // once the place is replaced.
    ScreensFixture::TearDown();
    services::setBackupPlace(nullptr);
  }

  // Every stored key and value.
  std::map<std::string, platform::PreferenceStore::Value> Store() { return prefs().all(); }
  std::string Text(engine::Text* t) { return t != nullptr ? t->text() : "<none>"; }

  ScriptedPlace* place_ = nullptr;
};
