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
  explicit Environment(Platform p = Platform::Android, float screenDpi = 160.f) : platform_(p), screenDpi_(screenDpi) {}
  virtual ~Environment() = default;
  virtual Platform platform() const { return platform_; }
  // The name shown under the app's icon.
  virtual std::string productName() const { return "Wobblet"; }
  // The build's version, as the store lists it.
  virtual std::string appVersion() const { return "1.0.0"; }
  // Dots per inch of the screen; the window reports the display's when it knows it.
  virtual float screenDpi() const { return screenDpi_; }
  void setScreenDpi(float dpi) { screenDpi_ = dpi; }

 private:
  Platform platform_;
  float screenDpi_;
};

}  // namespace platform
