#pragma once
#include <cstdint>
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
// while collection is on. The file never grows much past rotateAtBytes: an event that finds it
// that large first moves it to "<file>.1" (and the older "<file>.1" to "<file>.2", dropping the
// one before), so the events of a long game take at most three files of that size.
class FileAnalytics : public Analytics {
 public:
  static constexpr std::uintmax_t kDefaultRotateAtBytes = 1u << 20;
  explicit FileAnalytics(std::filesystem::path file, std::uintmax_t rotateAtBytes = kDefaultRotateAtBytes)
      : file_(std::move(file)), rotateAtBytes_(rotateAtBytes) {}
  void logEvent(const std::string& name, const std::string& parameter, double value) override;
  void setRotateAtBytes(std::uintmax_t bytes) { rotateAtBytes_ = bytes; }
  std::uintmax_t rotateAtBytes() const { return rotateAtBytes_; }
  // The older files, newest first.
  static constexpr int kKeptOlderFiles = 2;
  std::filesystem::path olderFile(int age) const;

 private:
  void rotateWhenFull();
  std::filesystem::path file_;
  std::uintmax_t rotateAtBytes_;
};

}  // namespace platform
