#include "platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

void FileAnalytics::logEvent(const std::string& name, const std::string& parameter, double value) {
  if (!collecting_) return;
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
