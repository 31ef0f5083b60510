#pragma once
#include <filesystem>
#include <memory>

#include "platform/GameServices.h"

namespace platform {

// The desktop's game service: a local profile and local leaderboards in an SQLite file
// beside the stored settings. A board keeps each player's best score. A run starts signed
// out; signing in opens (or makes) the profile. The leaderboard screen is the game's own:
// showLeaderboards() asks whoever set the screen opener to draw it.
class LocalGameServices : public GameServices {
 public:
  // A house entry every board starts with, so a new player has someone to beat.
  struct HouseEntry {
    std::string name;
    std::string board;
    int64_t score = 0;
  };
  struct Options {
    std::filesystem::path file;
    std::string playerName;  // sanitised; "Player" when empty
    std::vector<HouseEntry> house;
  };
  explicit LocalGameServices(Options options);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  bool isSignedIn() const override { return signedIn_; }
  // Fails (done(false)) when the file cannot be opened or sign-in is refused.
  void signIn(Done done) override;
  void signOut() override { signedIn_ = false; }
  // Fails when signed out or the file cannot be written; a lower score than the player's
  // best is accepted and changes nothing, as the online boards do.
  void reportScore(const std::string& board, int64_t score, Done done) override;
  void showLeaderboards() override;
  std::vector<BoardRow> topScores(const std::string& board, int count) const override;

  void setScreenOpener(std::function<void()> opener) { screenOpener_ = std::move(opener); }
  const std::string& playerName() const { return player_; }
  // Tests and a player without an account: every sign-in is refused.
  bool refuseSignIn = false;

 private:
  struct Db;
  bool open();

  Options options_;
  std::string player_;
  std::unique_ptr<Db> db_;
  bool signedIn_ = false;
  std::function<void()> screenOpener_;
};

// A name fit for a leaderboard: printable characters only, at most 24 of them.
std::string boardName(const std::string& raw);

}  // namespace platform
