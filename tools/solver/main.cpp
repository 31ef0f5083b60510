// wobblet_solve: proves levels passable by playing them through the game, and writes the
// tap schedules with how much each tap may drift.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "solver/Solver.h"

namespace {

// An empty solution means the level was not solved, and main then removes the level's stored
// entry.
struct Result {
  int level = 0;
  std::optional<autoplay::LevelSolution> solution;
  long simulations = 0;
  double seconds = 0.0;
};

// Each call builds its own Solver, so the round count belongs to this level alone. The player is
// the one object shared by the worker threads, and it is only passed as const.
Result solveOne(const solver::RoundPlayer& player, int level) {
  const auto start = std::chrono::steady_clock::now();
  solver::Solver solver(player);
  Result r{level, solver.solve(level)};
  r.simulations = solver.simulations();
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// The results are sized before the threads start and each worker writes only the slots it claimed,
// so those writes need no lock. Results keep the order of the levels, whichever finishes first.
std::vector<Result> solveAll(const solver::RoundPlayer& player, const std::vector<int>& levels, unsigned jobs) {
  std::vector<Result> results(levels.size());
  std::atomic<size_t> next{0};
  std::mutex printing;
  auto work = [&] {
    // The atomic increment gives each index to one worker. With 3 levels and 2 workers, indices 0,
    // 1 and 2 are played, then 3 and 4 fail the test and end both loops.
    for (size_t i; (i = next++) < levels.size();) {
      results[i] = solveOne(player, levels[i]);
      // Taken after the solving, so the lock covers only the printing and levels still run side by
      // side.
      std::lock_guard lock(printing);
      std::cerr << "level " << levels[i] << (results[i].solution ? " solved" : " NOT solved") << " in "
                << results[i].seconds << " s, " << results[i].simulations << " rounds\n";
    }
  };
  std::vector<std::thread> threads;
  // With 0 jobs no thread would start and the results would stay at their defaults, hence at least
  // one.
  for (unsigned j = 0; j < std::max(1u, jobs); ++j) threads.emplace_back(work);
  // The workers hold references to this function's locals, so they must end before it returns.
  for (auto& t : threads) t.join();
  return results;
}

void printTable(const std::vector<Result>& results) {
  std::printf("%5s %5s %18s %17s\n", "level", "bits", "narrowest window", "closest taps");
  for (const Result& r : results) {
    if (!r.solution) {
      std::printf("%5d %5s %18s %17s\n", r.level, "-", "not passable", "-");
      continue;
    }
    std::printf("%5d %5d %15.0f ms %14.0f ms\n", r.level, r.solution->bits, r.solution->narrowestWindow * 1000.0,
                r.solution->closestGap * 1000.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path source = WOBBLET_SOURCE_DIR;
  std::string resources = (source / "resources").string();
  std::string out = (source / "tools/levels/solutions.json").string();
  std::string copy = (source / "resources/Levels/solutions.json").string();
  std::vector<int> levels;
  // hardware_concurrency may return 0 when the count is unknown.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  CLI::App app{"Solves levels by playing them through the game and writes their tap schedules"};
  app.add_option("levels", levels, "levels to solve (all 50 when none given)")->check(CLI::Range(1, 50));
  app.add_option("--resources", resources, "the resources folder whose levels are played")->capture_default_str();
  app.add_option("--out", out, "the solutions file")->capture_default_str();
  app.add_option("--copy", copy, "a copy of the solutions file installed with the resources ('' for none)")
      ->capture_default_str();
  app.add_option("--jobs", jobs, "levels solved side by side")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (levels.empty())
    for (int level = 1; level <= 50; ++level) levels.push_back(level);

  const auto start = std::chrono::steady_clock::now();
  solver::RoundPlayer player(resources);
  const auto results = solveAll(player, levels, jobs);
  printTable(results);

  autoplay::Solutions solutions;
  // Earlier solutions are loaded first so that a run on a few levels keeps the entries of the
  // others.
  if (std::filesystem::exists(out)) solutions = autoplay::loadSolutions(out);
  bool allSolved = true;
  for (const Result& r : results) {
    // Erased even when unsolved, so a level that fails now doesn't keep an old schedule.
    solutions.erase(r.level);
    if (r.solution) solutions[r.level] = *r.solution;
    allSolved = allSolved && r.solution.has_value();
  }
  autoplay::saveSolutions(solutions, out);
  if (!copy.empty()) autoplay::saveSolutions(solutions, copy);
  std::cerr << "solved in " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            << " s; wrote " << out << "\n";
  return allSolved ? 0 : 1;
}
