/*
 * Reads the quoted includes of a source tree and finds those that break its layering. Scanning
 * turns files into a sorted list of includes, and the two checks work on that list alone, so they
 * can also be fed a list made by hand. One check compares the floors of the two folders, the other
 * searches the include graph for loops.
 */
#include "layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace layers {

namespace fs = std::filesystem;

namespace {

// "flow/Labels.h" gives "flow". A path with no slash comes back whole, so a file directly under
// the root counts as its own folder.
std::string folderOf(const std::string& path) { return path.substr(0, path.find('/')); }

std::optional<size_t> floorOf(const Stack& stack, const std::string& folder) {
  for (size_t i = 0; i < stack.size(); ++i)
    if (std::find(stack[i].begin(), stack[i].end(), folder) != stack[i].end()) return i;
  return std::nullopt;
}

std::string where(const Include& inc) { return "src/" + inc.file + ":" + std::to_string(inc.line) + ": "; }

}  // namespace

std::vector<Include> scanIncludes(const fs::path& root) {
  // Anchored at the start of the line, so an include behind // is not taken, and neither is one in
  // angle brackets.
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      // The generic form has forward slashes on every platform, which folderOf and the comparison
      // with include targets rely on.
      if (std::regex_search(text, m, quoted))
        found.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1]});
    }
  }
  // Directory iteration has no fixed order; sorting keeps the reports the same from run to run.
  std::sort(found.begin(), found.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return found;
}

std::vector<std::string> upwardIncludes(const std::vector<Include>& includes, const Stack& stack) {
  std::vector<std::string> faults;
  for (const auto& inc : includes) {
    const std::string from = folderOf(inc.file), to = folderOf(inc.target);
    if (from == to) continue;
    // Floors count from 0 at the bottom. If engine is on floor 0 and flow on floor 1, engine
    // including flow gives low 1 and high 0, which is a fault; the other way round is allowed.
    const auto low = floorOf(stack, to), high = floorOf(stack, from);
    if (!high) faults.push_back(where(inc) + "folder '" + from + "' has no floor in the stack");
    else if (!low) faults.push_back(where(inc) + "'" + inc.target + "' is in no folder of the stack");
    else if (*low == *high) faults.push_back(where(inc) + from + " includes " + inc.target + ", a folder beside it");
    else if (*low > *high) faults.push_back(where(inc) + from + " includes " + inc.target + ", a folder above it");
  }
  return faults;
}

// Depth-first search. An Open file is still on the current path, so an include that leads back to
// one closes a loop; a Done file is not searched again.
std::vector<std::string> includeCycles(const std::vector<Include>& includes) {
  std::map<std::string, std::vector<std::string>> edges;
  for (const auto& inc : includes) edges[inc.file].push_back(inc.target);
  enum class Mark { Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path, cycles;
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    marks[file] = Mark::Open;
    path.push_back(file);
    // The lookup may add an empty entry for a target with no includes. Inserting into a std::map
    // leaves references and iterators valid, so this loop and the outer one can go on.
    for (const auto& next : edges[file]) {
      const auto seen = marks.find(next);
      if (seen == marks.end()) {
        visit(next);
      } else if (seen->second == Mark::Open) {
        std::string loop;
        // The loop starts where next stands on the path: with path a, b and next a, this builds "a
        // -> b -> " and the line below adds the closing a.
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) loop += *it + " -> ";
        cycles.push_back(loop + next);
      }
    }
    path.pop_back();
    marks[file] = Mark::Done;
  };
  for (const auto& [file, targets] : edges)
    if (!marks.count(file)) visit(file);
  return cycles;
}

}  // namespace layers
