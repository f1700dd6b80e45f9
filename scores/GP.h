// The sign-in to the games service and the login to the backup place: one
// connection state per process, shared by every scene and surviving scene changes.
// All of it is static; the launcher's loops (menus/Launcher.cpp) call the
// operations every few seconds until they succeed, and every outcome goes to the log.
#pragma once

#include <cstdint>
#include <string>

// Extra player information asked for at login: none is ever asked for.
struct PlayerInfoRequest {};

class GP {
 public:
  static inline bool googleConnected = false;
  static inline bool playFabConnected = false;
  static inline std::string playFabID;  // the key of the player's backup record
  static inline PlayerInfoRequest InfoRequestParams;
  // A secret of the login: never logged, shown, stored or reported by the automation.
  static inline std::string sessionTicket;
  static inline std::string googleUserName;  // empty after a failed sign-in

  // Activates the games service and signs the local player in.
  static void ConnectToGoogle();
  // Logs in to the backup place with the device's id.
  static void ConnectToPlayFab();
  // Logs in with the device-unique id as a custom id. Nothing calls it.
  static void ConnectToPlayFab2();
  // Signing out does nothing.
  static void DisconnectFromGoogle();
  // Nothing calls it.
  static void ToogleGoogle();
  // Reports an achievement complete, only while signed in. Nothing calls it.
  static void MarkAchievement(const std::string& achievementID);
  // Reports a score, only while signed in. Nothing calls it.
  static void UpdateLeaderboard(const std::string& lbID, std::int64_t score);

  // Answers to requests sent before this call change nothing: the launcher that
  // asked is gone, or the place they went to was replaced.
  static void ForgetPendingAnswers() { ++answerEpoch_; }

 private:
  static void SetBackEndTitle();
  static inline unsigned answerEpoch_ = 0;
};

// The games service's ids of the achievements and the leaderboard. Nothing reports
// them; these are placeholders until the service issues real ones.
class GPGSIds {
 public:
  static constexpr const char* achievement_win_your_first_hand = "PLACEHOLDER-ACH-01";
  static constexpr const char* achievement_win_your_first_game = "PLACEHOLDER-ACH-02";
  static constexpr const char* achievement_win_your_first_five_games = "PLACEHOLDER-ACH-03";
  static constexpr const char* achievement_win_your_first_10_games = "PLACEHOLDER-ACH-04";
  static constexpr const char* achievement_win_your_first_25_games = "PLACEHOLDER-ACH-05";
  static constexpr const char* achievement_win_your_first_50_games = "PLACEHOLDER-ACH-06";
  static constexpr const char* achievement_win_your_first_75_games = "PLACEHOLDER-ACH-07";
  static constexpr const char* achievement_win_your_first_100_games = "PLACEHOLDER-ACH-08";
  static constexpr const char* leaderboard_number_of_overall_wins = "PLACEHOLDER-LBD-01";
};
