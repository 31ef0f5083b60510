#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where analytics events go: a name and one numeric parameter.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void logEvent(const std::string& name, const std::string& parameter, double value) = 0;
};

class RecordingAnalytics : public Analytics {
 public:
  void logEvent(const std::string& name, const std::string&, double) override { events.push_back(name); }
  std::vector<std::string> events;
};

// The desktop's analytics: one JSON line per event appended to a file in the data folder.
class FileAnalytics : public Analytics {
 public:
  explicit FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
  void logEvent(const std::string& name, const std::string& parameter, double value) override;

 private:
  std::filesystem::path file_;
};

}  // namespace platform
