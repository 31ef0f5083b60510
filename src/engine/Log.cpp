#include "engine/Log.h"

#include <cstdio>

namespace engine {

void Log::write(const std::string& line) {
  if (capture) capture->push_back(line);
  if (outputEnabled) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine
