// Soak: plays many rounds in one headless game, as the desktop game runs them (stored settings
// on disk, analytics, leaderboards), with random taps, and reports the resident set after an
// early round and at the end. Exit code 1 when it grew by more than the allowed share.
//
//   build/wobblet_soak [--rounds 100000] [--sample-at 10000] [--seed 1] [--allowed-growth 0.05]
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "autoplay/Solutions.h"
#include "desktop/DesktopSession.h"
#include "engine/store/Store.h"
#include "soak/SoakRun.h"
#include "state/ResourceRoot.h"

namespace {

double megabytes(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The initial values double as the option defaults, since CLI11 writes a variable only when its
// option is given.
struct SoakCommand {
  soak::SoakSettings settings;
  unsigned seed = 1;
  double solvedShare = 0.2;
  double allowedGrowth = 0.05;
  int every = 10000;
  std::string resources;
};

// Prints the totals and, if a sample was taken, the growth since then: 100 MB at the sample and
// 104 MB at the end print as +4.00 %. It only reports; main decides the exit code.
void printReport(const soak::SoakReport& r, const SoakCommand& command, double seconds) {
  std::printf("rounds %ld (passed %ld, restarted after the last level %ld) in %.0f s\n", r.rounds, r.passes, r.restarts,
              seconds);
  // playRounds sets the sample only when the round count reaches sampleAt, so zero means the run
  // ended sooner. Returning here also avoids a division by zero.
  if (r.residentAtSample == 0) {
    std::printf("resident at the end %.1f MB (fewer rounds than --sample-at: no comparison)\n", megabytes(r.residentAtEnd));
    return;
  }
  const double growth = static_cast<double>(r.residentAtEnd) / static_cast<double>(r.residentAtSample) - 1.0;
  std::printf("resident after round %ld: %.1f MB; at the end: %.1f MB; growth %+.2f %% (allowed %.0f %%)\n",
              command.settings.sampleAt, megabytes(r.residentAtSample), megabytes(r.residentAtEnd), 100.0 * growth,
              100.0 * command.allowedGrowth);
}

}  // namespace

int main(int argc, char** argv) {
  SoakCommand command;
  CLI::App app{"Plays many headless rounds in one game and reports its resident set."};
  app.add_option("--rounds", command.settings.rounds, "Rounds to play")->check(CLI::Range(1L, 10000000L));
  app.add_option("--sample-at", command.settings.sampleAt, "Round after which the resident set is first taken")
      ->check(CLI::Range(1L, 10000000L));
  app.add_option("--seed", command.seed, "Seed of the random taps");
  app.add_option("--solved-share", command.solvedShare, "Share of rounds played with the solver's taps")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--allowed-growth", command.allowedGrowth, "Growth of the resident set allowed, as a share")
      ->check(CLI::Range(0.0, 10.0));
  // The lower bound of 1 matters because the progress callback takes the round count modulo this
  // value.
  app.add_option("--every", command.every, "Print the resident set every this many rounds")->check(CLI::Range(1, 10000000));
  app.add_option("--resources", command.resources, "Folder of the game's resources");
  CLI11_PARSE(app, argc, argv);

  // The process id gives each soak running at the same time its own folder.
  const auto dataDir = std::filesystem::temp_directory_path() / ("wobblet-soak-" + std::to_string(getpid()));
  // A folder left behind under the same process id would bring its stored settings into this run,
  // so it is emptied first.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  // Declared outside the block so that it outlives the session. The block destroys the session and
  // the store before the data folder is removed below.
  int exitCode = 0;
  {
    desktop::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.resources = command.resources;
    auto store = std::shared_ptr<engine::Store>(
        engine::Store::open(dataDir / "settings.db", [](const std::string& line) { std::cerr << line << "\n"; }));
    game::GameSession session(desktop::desktopSessionOptions(options, store, [](const std::string& line) {
      std::cerr << "wobblet: " << line << "\n";
    }));
    desktop::provideCameraRender(session);
    // The solutions come from the resource root the session settled on, so the session has to
    // exist before the player.
    soak::RandomPlayer player(autoplay::loadSolutions(session.engine().resources().root() / "Levels/solutions.json"),
                              command.seed, command.solvedShare);
    if (!session.launch()) {
      std::cerr << "the game cannot be launched\n";
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // The clock starts after the launch, so loading time is not counted.
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // This figure is for reading only; the growth is measured from the sample taken after round
    // --sample-at.
    std::printf("resident at the start: %.1f MB\n", megabytes(soak::residentBytes()));
    // Called after each finished round, but it prints only on multiples of --every: with 10000, at
    // rounds 10000, 20000 and so on.
    const soak::SoakReport report = soak::playRounds(session, player, command.settings, [&](const soak::SoakReport& r) {
      if (r.rounds % command.every == 0)
        std::printf("round %ld: resident %.1f MB, %ld passed, %.0f s\n", r.rounds, megabytes(soak::residentBytes()),
                    r.passes, elapsed());
      // Flushing makes progress show up promptly when the output goes to a file or a pipe.
      std::fflush(stdout);
    });
    printReport(report, command, elapsed());
    // A stuck round fails the run whatever the memory figures say. Otherwise, with 100 MB at the
    // sample and 0.05 allowed, 106 MB at the end gives exit code 1 and 104 MB gives 0. Without a
    // sample there is nothing to compare and the code stays 0.
    if (report.stuck) {
      std::printf("a round never ended\n");
      exitCode = 1;
    } else if (report.residentAtSample &&
               static_cast<double>(report.residentAtEnd) > static_cast<double>(report.residentAtSample) * (1.0 + command.allowedGrowth)) {
      exitCode = 1;
    }
  }
  std::filesystem::remove_all(dataDir);
  return exitCode;
}
