#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where an error caught at a component's call goes.
class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void report(const std::string& source, const std::string& what) = 0;
};

// One JSON file per error in crash-reports/ of the data folder. A run writes at most
// kMaxReportsPerRun files, so an error that repeats every frame cannot fill the disk; the
// last one says so.
class FileCrashReporter : public CrashReporter {
 public:
  static constexpr int kMaxReportsPerRun = 100;
  explicit FileCrashReporter(std::filesystem::path dataDir) : folder_(std::move(dataDir) / "crash-reports") {}
  void report(const std::string& source, const std::string& what) override;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int written_ = 0;
};

class RecordingCrashReporter : public CrashReporter {
 public:
  struct Report {
    std::string source, what;
  };
  void report(const std::string& source, const std::string& what) override { reports.push_back({source, what}); }
  std::vector<Report> reports;
};

}  // namespace platform
