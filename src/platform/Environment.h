#pragma once
#include <string>

namespace platform {

enum class Platform { Android, IOS, Editor, Other };
// "android", "ios", "editor" or "other"; anything else is refused.
bool parsePlatform(const std::string& text, Platform& out);

// What the game is running on: the desktop plays the part of the platform named on the
// command line (android by default).
class Environment {
 public:
  explicit Environment(Platform p = Platform::Android) : platform_(p) {}
  virtual ~Environment() = default;
  virtual Platform platform() const { return platform_; }
  // The name shown under the app's icon.
  virtual std::string productName() const { return "Wobblet"; }

 private:
  Platform platform_;
};

}  // namespace platform
