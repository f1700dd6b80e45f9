// The games service (player name, achievements, leaderboards) as the game calls it.
// A desktop has none: its service says so and every sign-in fails as "not
// available". Tests install a scripted one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace services {

class GamesService {
 public:
  virtual ~GamesService() = default;
  // Whether the platform has the service at all.
  virtual bool available() const = 0;
  // Configures and activates the service (default client configuration, debug log on).
  virtual void activate() = 0;
  // Signs the local player in; `done` runs later on the frame loop's thread.
  virtual void authenticate(std::function<void(bool success)> done) = 0;
  virtual std::string userName() const = 0;
  virtual std::string userId() const = 0;
  virtual void reportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool success)> done) = 0;
  virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                           std::function<void(bool success)> done) = 0;
};

GamesService& gamesService();
void setGamesService(std::unique_ptr<GamesService> service);  // nullptr: the platform's

}  // namespace services
