/*
 * Appends each event as one JSON line, opening and closing the file within the call. The size is
 * checked before the write, so the file can pass the limit by the last line written.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

std::filesystem::path FileAnalytics::olderFile(int age) const {
  return std::filesystem::path(file_.string() + "." + std::to_string(age));
}

void FileAnalytics::rotateWhenFull() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  // A file that does not exist yet also sets ec, and then there is nothing to move.
  if (ec || size < rotateAtBytes_) return;
  // Oldest first, so each rename lands on a name already moved away; renames replace.
  for (int age = kKeptOlderFiles; age > 1; --age) {
    std::filesystem::rename(olderFile(age - 1), olderFile(age), ec);
  }
  // This rename resets ec, so a failure in the loop, such as no ".1" file yet, is forgotten and
  // only failing to move the current file throws.
  std::filesystem::rename(file_, olderFile(1), ec);
  if (ec) throw std::runtime_error("cannot move " + file_.string() + " aside: " + ec.message());
}

void FileAnalytics::logEvent(const std::string& name, const std::string& parameter, double value) {
  if (!collecting_) return;
  rotateWhenFull();
  std::ofstream out(file_, std::ios::app);
  if (!out) throw std::runtime_error("cannot write " + file_.string());
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  out << nlohmann::json{{"event", name},
                        {"parameter", parameter},
                        {"value", value},
                        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}}
             .dump()
      << "\n";
}

}  // namespace platform
