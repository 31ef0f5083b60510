/*
 * Sends each log line to an optional capture list and, when output is on, to stderr.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

void Log::write(const std::string& line) {
  if (capture) capture->push_back(line);
  if (outputEnabled) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::problem(const std::string& owner, const std::string& message) {
  write(owner, message);
  if (onProblem) onProblem(message);
}

}  // namespace engine
