#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// Root ignores file permissions, so a read-only file or folder means nothing to a test run as
// root. These helpers play the player's part as the unprivileged "nobody" when the tests run as
// root, and as the test's own user otherwise: either way the permissions bind.
inline constexpr uid_t kNobody = 65534;

// Lets the player into a folder the test made (and everything in it), before the test takes
// some of those rights away again.
inline void openToPlayer(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::permissions(path, fs::perms::all, ec);
  if (fs::is_directory(path, ec))
    for (const auto& entry : fs::recursive_directory_iterator(path, ec)) fs::permissions(entry.path(), fs::perms::all, ec);
}

// In a child process only: from here on, this process is the player.
inline void becomePlayer() {
  if (geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(97);
}

// The words in front of a shell command that run it as the player.
inline std::string asPlayerCommand() {
  return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

// Runs `work` in a child process as the player and hands back what it reported; `setUp` runs
// in the child before it becomes the player (a resource limit, say). A child that died
// reports {"died": status}.
inline nlohmann::json reportAsPlayer(const std::function<nlohmann::json()>& work,
                                     const std::function<void()>& setUp = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {{"died", "no pipe"}};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (setUp) setUp();
    becomePlayer();
    const std::string text = work().dump();
    size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = write(fds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) _exit(98);
      sent += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  auto report = nlohmann::json::parse(text, nullptr, false);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.is_discarded()) return {{"died", status}};
  return report;
}

}  // namespace testsupport
