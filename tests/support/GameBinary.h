#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

// What the built game printed (stdout and stderr together) and how it ended.
struct GameRun {
  int exitCode;  // -1 when it did not exit on its own
  std::string out;
};

// Runs the built game with these switches, as a player's shell would; `environment` goes in
// front of the command (e.g. "env -u DISPLAY").
inline GameRun runGame(const std::string& switches, const std::string& environment = "") {
  const std::string command =
      (environment.empty() ? "" : environment + " ") + std::string(WOBBLET_BINARY) + " " + switches + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "could not start " + command};
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testsupport
