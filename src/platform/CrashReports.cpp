/*
 * Writes each reported error to its own JSON file until the run's cap is reached, after which
 * calls return at once.
 */
#include "platform/CrashReports.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

namespace platform {

void FileCrashReporter::report(const std::string& source, const std::string& what) {
  if (written_ >= kMaxReportsPerRun) return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // The counter keeps reports from the same millisecond apart: at 5000 the first two become
  // crash-5000-0.json and crash-5000-1.json.
  const auto file = folder_ / ("crash-" + std::to_string(ms) + "-" + std::to_string(written_) + ".json");
  ++written_;
  nlohmann::json report{{"time", ms}, {"source", source}, {"error", what}};
  // The count is already raised here, so the note goes into the file numbered 99, the hundredth.
  if (written_ == kMaxReportsPerRun) report["note"] = "later reports of this run are not written";
  std::ofstream out(file);
  // Error texts may hold any bytes; an invalid UTF-8 sequence is replaced, not thrown on.
  out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace platform
