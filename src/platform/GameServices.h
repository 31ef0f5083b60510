#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One line of a leaderboard as a screen shows it.
struct BoardRow {
  int rank = 0;
  std::string name;
  int64_t score = 0;
  bool isPlayer = false;  // the signed-in player's own row
  bool operator==(const BoardRow&) const = default;
};

// The online game service: a signed-in player, score reports to leaderboards, and the
// service's own leaderboard screen. Completions arrive on the main thread.
class GameServices {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GameServices() = default;
  virtual bool isSignedIn() const = 0;
  virtual void signIn(Done done) = 0;
  virtual void signOut() = 0;
  virtual void reportScore(const std::string& board, int64_t score, Done done) = 0;
  virtual void showLeaderboards() = 0;
  // The best scores of a board, best first, for a screen the game draws itself.
  virtual std::vector<BoardRow> topScores(const std::string& board, int count) const {
    (void)board, (void)count;
    return {};
  }
};

// Answers at once with the outcome it is told to give, and remembers every report.
class RecordingGameServices : public GameServices {
 public:
  bool isSignedIn() const override { return signedIn; }
  void signIn(Done done) override {
    ++signInsAsked;
    signedIn = signInSucceeds;
    done(signInSucceeds);
  }
  void signOut() override { signedIn = false; }
  void reportScore(const std::string& board, int64_t score, Done done) override {
    reports.push_back({board, score});
    done(reportsSucceed);
  }
  void showLeaderboards() override { ++screensShown; }

  struct Report {
    std::string board;
    int64_t score;
    bool operator==(const Report&) const = default;
  };
  bool signedIn = false;
  bool signInSucceeds = true;
  bool reportsSucceed = true;
  std::vector<Report> reports;
  int screensShown = 0;
  int signInsAsked = 0;
};

}  // namespace platform
