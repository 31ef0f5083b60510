/*
 * Searches one schedule per lead value, centres its taps, measures their windows and keeps the
 * best candidate, which is then converted from frames to seconds. All leads of one solve share a
 * probe, so answers found for one are reused by the next. windows runs the measuring step alone on
 * given taps.
 */
#include "solver/Solver.h"

#include "solver/LevelProbe.h"
#include "solver/ScheduleSearch.h"
#include "solver/TapWindows.h"

namespace solver {

namespace {

struct Candidate {
  std::vector<int> frames;
  std::vector<FrameWindow> windows;
  int tolerance = -1;  // the least room any tap has on its tighter side
  int narrowest = -1;
};

int tolerance(const std::vector<FrameWindow>& windows) {
  // Starts above any real value so that the first window replaces it; an empty list returns it
  // unchanged.
  int least = 1 << 30;
  for (const FrameWindow& w : windows) least = std::min(least, w.tolerance());
  return least;
}

int narrowest(const std::vector<FrameWindow>& windows) {
  int least = 1 << 30;
  for (const FrameWindow& w : windows) least = std::min(least, w.width());
  return least;
}

// Tolerance decides first and the narrowest window breaks ties. On a full tie this is false, so
// solve keeps the candidate of the earlier lead.
bool better(const Candidate& a, const Candidate& b) {
  if (a.tolerance != b.tolerance) return a.tolerance > b.tolerance;
  return a.narrowest > b.narrowest;
}

// At 60 fps, a tap on frame 30 with 4 frames before and 6 after is placed at about 0.492 s, with a
// window from 0.42 to 0.595 s.
LevelSolution describe(int level, const Candidate& best, const FrameGrid& grid) {
  LevelSolution s;
  s.level = level;
  s.bits = static_cast<int>(best.frames.size());
  for (size_t k = 0; k < best.frames.size(); ++k) {
    const int f = best.frames[k];
    s.taps.push_back(grid.tapTime(f));
    s.windows.push_back({grid.earliestTime(f - best.windows[k].before), grid.latestTime(f + best.windows[k].after)});
  }
  summarise(s);
  return s;
}

}  // namespace

// The player is held by reference and must outlive the solver.
Solver::Solver(const RoundPlayer& player, SolverOptions options) : player_(player), options_(std::move(options)) {}

std::optional<LevelSolution> Solver::solve(int level) const {
  LevelProbe probe(player_, level);
  const FrameGrid& grid = probe.grid();
  SearchLimits limits;
  // Seconds are rounded up to whole frames: at 60 fps a first tap at 0.3 s gives 18, and a gap of
  // 0.12 s is 7.2 frames and gives 8.
  limits.firstFrame = grid.framesAtLeast(options_.firstTap);
  limits.minGap = grid.framesAtLeast(options_.minGap);
  limits.horizon = grid.framesAtLeast(options_.horizon);
  limits.candidatesPerTap = options_.candidatesPerTap;
  std::optional<Candidate> best;
  for (int lead : options_.leads) {
    limits.lead = lead;
    // The search compares this limit with the probe's running total, so the rounds already played
    // are added. After 1500 rounds a budget of 60000 becomes 61500, which gives each lead its full
    // share.
    limits.simulationBudget = probe.simulations() + options_.simulationBudget;
    auto frames = searchSchedule(probe, limits);
    if (!frames) continue;
    centreTaps(probe, *frames, limits.minGap, options_.centringSweeps, options_.windowLimitFrames);
    // Measured after centring, since moving a tap changes its own window and can change those of
    // its neighbours.
    Candidate c{*frames, measureWindows(probe, *frames, options_.windowLimitFrames)};
    c.tolerance = tolerance(c.windows);
    c.narrowest = narrowest(c.windows);
    if (!best || better(c, *best)) best = std::move(c);
  }
  // Counted before the early return, so failed searches show up in simulations() too.
  simulations_ += probe.simulations();
  if (!best) return std::nullopt;
  return describe(level, *best, grid);
}

std::vector<std::array<double, 2>> Solver::windows(int level, const std::vector<double>& taps) const {
  LevelProbe probe(player_, level);
  const FrameGrid& grid = probe.grid();
  std::vector<int> frames;
  // Undoes tapTime: at 60 fps, 29.5/60 s is rounded up to frame 30.
  for (double t : taps) frames.push_back(grid.frameOf(t));
  const auto measured = measureWindows(probe, frames, options_.windowLimitFrames);
  simulations_ += probe.simulations();
  std::vector<std::array<double, 2>> result;
  for (size_t k = 0; k < frames.size(); ++k)
    result.push_back({grid.earliestTime(frames[k] - measured[k].before), grid.latestTime(frames[k] + measured[k].after)});
  return result;
}

}  // namespace solver
