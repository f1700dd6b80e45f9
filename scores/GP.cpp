/*
 * Starts the sign-in to the games service and the login to the backup place, and copies their
 * answers into the static state of GP. Each connect call hands the service a callback, which sets
 * the connection flag and player details on success or writes the failure to the log. The
 * callbacks compare the counter captured at sending with answerEpoch_, so an answer from before
 * ForgetPendingAnswers is dropped. googleConnected gates the achievement and score reports, while
 * playFabConnected keeps a login that stands from being repeated.
 */
#include "scores/GP.h"

#include "scores/DataFiles.h"
#include "services/BackupPlace.h"
#include "services/DeviceId.h"
#include "services/GamesService.h"

namespace {

// The login answer, the same for both kinds of login.
void LoggedIn(const services::LoginReply& reply) {
  GP::playFabID = reply.playerId;
  GP::sessionTicket = reply.sessionTicket;
  // Set after the id and the ticket, so code that finds the flag true also finds both filled in.
  GP::playFabConnected = true;
  Utilities::WriteLog("Play Fab ID:  " + GP::playFabID);
}

// Changes no connection state, so while playFabConnected is false a later connect call tries
// again.
void LoginFailed(const services::Failure& failure) {
  Utilities::WriteLog("Something went wrong with your API call.  :(");
  Utilities::WriteLog("Here's some debug information:");
  Utilities::WriteLog(failure.report);
}

}  // namespace

void GP::SetBackEndTitle() {
  // The place carries its title (the hosted back-end's title id, the folder, the
  // server): it is made from the stored settings at first use and replaced whenever
  // the player chooses another.
  (void)services::backupPlace();
}

void GP::ConnectToGoogle() {
  services::GamesService& service = services::gamesService();
  service.activate();
  SetBackEndTitle();
  // Taken at sending: a request sent at 3 whose answer comes after the counter moved to 4 no
  // longer matches and touches nothing.
  const unsigned epoch = answerEpoch_;
  service.authenticate([epoch](bool success) {
    if (epoch != answerEpoch_) return;
    services::GamesService& s = services::gamesService();
    if (success) {
      Utilities::WriteLog("Signed In With Google");
      googleUserName = s.userName();
      googleConnected = true;
      Utilities::WriteLog("Google Player ID: " + s.userId());
      return;
    }
    Utilities::WriteLog("Sign In With Google Failed");
    googleUserName.clear();
    googleConnected = false;
    // A platform without the service fails every sign-in; that says nothing about
    // the backup place, whose login stands.
    if (s.available()) playFabConnected = false;
  });
}

void GP::ConnectToPlayFab() {
  const std::string androidId = services::androidId();
  // Makes repeated calls harmless once logged in; two calls made before the first answer both send
  // a request.
  if (playFabConnected) return;
  const unsigned epoch = answerEpoch_;
  services::backupPlace().loginWithAndroidDeviceId(
      androidId, [epoch](services::Result<services::LoginReply> r) {
        if (epoch != answerEpoch_) return;
        if (r.ok())
          LoggedIn(*r.value);
        else
          LoginFailed(r.failure);
      });
}

void GP::ConnectToPlayFab2() {
  if (playFabConnected) return;
  const unsigned epoch = answerEpoch_;
  services::backupPlace().loginWithCustomId(services::deviceUniqueId(),
                                            [epoch](services::Result<services::LoginReply> r) {
                                              if (epoch != answerEpoch_) return;
                                              if (r.ok()) return LoggedIn(*r.value);
                                              LoginFailed(r.failure);
                                              Utilities::WriteLog(r.failure.message);
                                            });
}

void GP::DisconnectFromGoogle() {}

void GP::ToogleGoogle() {
  if (googleConnected)
    DisconnectFromGoogle();
  else
    ConnectToGoogle();
}

void GP::MarkAchievement(const std::string& achievementID) {
  // While signed out the report is dropped without a log line and is not kept for later.
  if (!googleConnected) return;
  services::gamesService().reportProgress(achievementID, 100.0, [achievementID](bool success) {
    if (!success)
      Utilities::WriteLog("Unable To Mark Achievement As Complete - ID: " + achievementID);
  });
}

void GP::UpdateLeaderboard(const std::string& lbID, std::int64_t score) {
  if (!googleConnected) return;
  services::gamesService().reportScore(lbID, score, [lbID](bool success) {
    if (!success) Utilities::WriteLog("Unable To Update Google Play Leaderboard - ID: " + lbID);
  });
}
