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
  // Collection starts off: events logged before it is switched on go nowhere.
  virtual void setCollectionEnabled(bool on) { collecting_ = on; }
  bool collecting() const { return collecting_; }

 protected:
  bool collecting_ = false;
};

class RecordingAnalytics : public Analytics {
 public:
  void logEvent(const std::string& name, const std::string&, double) override { events.push_back(name); }
  std::vector<std::string> events;
};

// The desktop's analytics: one JSON line per event appended to a file in the data folder,
// while collection is on.
class FileAnalytics : public Analytics {
 public:
  explicit FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
  void logEvent(const std::string& name, const std::string& parameter, double value) override;

 private:
  std::filesystem::path file_;
};

}  // namespace platform
