/*
 * A depth-first search with backtracking over tap frames. For each tap, place scans the allowed
 * frames with passingRuns, lets candidates rank the runs found, and calls itself for the next tap.
 * The probe answers every question about a schedule and its running total of simulations limits
 * the search.
 */
#include "solver/ScheduleSearch.h"

#include <algorithm>

namespace solver {

namespace {

struct Run {
  int first = 0;
  int length = 0;
  int middle() const { return first + length / 2; }
};

// Runs of frames at which the next tap holds up, ending the scan once one run is long enough.
std::vector<Run> passingRuns(LevelProbe& probe, std::vector<int> frames, int from, int to, int enough) {
  std::vector<Run> runs;
  bool inRun = false;
  // Adds a slot for the tap being tried; the loop overwrites it with each frame.
  frames.push_back(from);
  for (int f = from; f <= to; ++f) {
    frames.back() = f;
    if (!probe.holds(frames)) {
      inRun = false;
      continue;
    }
    if (!inRun) runs.push_back({f, 0});
    inRun = true;
    // Stopping here means a run that is long enough can only be the last one, which candidates
    // relies on.
    if (++runs.back().length >= enough) break;
  }
  return runs;
}

// With lead 3 a run needs 7 frames: one covering 40 to 46 gives frame 43, with three frames on
// each side. That choice comes first, followed by the middles of the other runs, longest first.
// The stable sort keeps the earlier of two equally long runs in front.
std::vector<int> candidates(const std::vector<Run>& runs, const SearchLimits& limits) {
  std::vector<int> result;
  std::vector<Run> rest = runs;
  const int enough = 2 * limits.lead + 1;
  if (!runs.empty() && runs.back().length >= enough) {
    result.push_back(runs.back().first + limits.lead);
    rest.pop_back();
  }
  std::stable_sort(rest.begin(), rest.end(), [](const Run& a, const Run& b) { return a.length > b.length; });
  for (const Run& r : rest) result.push_back(r.middle());
  if (static_cast<int>(result.size()) > limits.candidatesPerTap) result.resize(limits.candidatesPerTap);
  return result;
}

// On success frames holds the full schedule; on failure it is back as it was on entry. A full
// count needs no further test, because holds already required a pass for the last tap's frames.
bool place(LevelProbe& probe, std::vector<int>& frames, const SearchLimits& limits) {
  if (static_cast<int>(frames.size()) == probe.queueBits()) return true;
  if (probe.simulations() > limits.simulationBudget) return false;
  const int from = frames.empty() ? limits.firstFrame : frames.back() + limits.minGap;
  const auto runs = passingRuns(probe, frames, from, from + limits.horizon, 2 * limits.lead + 1);
  for (int frame : candidates(runs, limits)) {
    frames.push_back(frame);
    if (place(probe, frames, limits)) return true;
    frames.pop_back();
  }
  return false;
}

}  // namespace

std::optional<std::vector<int>> searchSchedule(LevelProbe& probe, const SearchLimits& limits) {
  std::vector<int> frames;
  // An empty queue is refused here, since place would otherwise accept the empty schedule as
  // complete.
  if (probe.queueBits() <= 0 || !place(probe, frames, limits)) return std::nullopt;
  return frames;
}

}  // namespace solver
