#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace testsupport {

// A private copy of the game's resources/ in a temporary folder, so a test can add its own
// levels and broken files without touching the real ones. Removed with the object.
class TempResources {
 public:
  TempResources() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("wobblet-res-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::copy(WOBBLET_RESOURCES_BUILD, root_, std::filesystem::copy_options::recursive);
  }
  ~TempResources() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void write(const std::string& path, const std::string& text) const {
    const auto file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void writeJson(const std::string& resourcePath, const nlohmann::json& j) const { write(resourcePath + ".json", j.dump(2)); }

 private:
  std::filesystem::path root_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& stem = "wobblet-tmp") {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
