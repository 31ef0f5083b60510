#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What an ad tells the game, always on the main thread.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
};

// The strip anchored to the bottom of the screen; it shows once loaded until hidden.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
  virtual int widthPixels() const = 0;
  virtual int heightPixels() const = 0;
  virtual std::string responseInfo() const = 0;
};

// A full-screen ad: loaded, then shown once.
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void load() = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual std::string responseInfo() const = 0;
};

struct AdRequestConfiguration {
  bool childDirectedTreatmentSpecified = false;
  std::vector<std::string> testDevices;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void setRequestConfiguration(const AdRequestConfiguration&) {}
  virtual void setPauseAppWhileShowing(bool) {}
  // The start-up; done runs on the main thread once it has finished.
  virtual void initialise(std::function<void()> done) = 0;
  virtual std::shared_ptr<BannerAd> createBanner(const std::string& unit, int screenWidth, AdEvents events) = 0;
  virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unit, AdEvents events) = 0;
};

// Loads at once (or never, when it does not fill), answers on the caller's thread and counts
// what it is asked.
class RecordingAds : public AdsService {
 public:
  void initialise(std::function<void()> done) override;
  std::shared_ptr<BannerAd> createBanner(const std::string& unit, int screenWidth, AdEvents events) override;
  std::shared_ptr<Interstitial> createInterstitial(const std::string& unit, AdEvents events) override;

  // The player closes the interstitial on screen: its closed event, as the real service sends it.
  void closeShown();

  bool fills = true;
  bool initialiseAnswers = true;  // false: the start-up never finishes
  int initialisations = 0;
  int shown = 0;         // interstitials shown
  int bannersShown = 0;  // banner show calls that made one visible
  std::vector<std::string> units;  // every unit asked for, in order
  AdRequestConfiguration configuration;
  std::function<void()> shownClosed;  // the closed event of the interstitial on screen
  void setRequestConfiguration(const AdRequestConfiguration& c) override { configuration = c; }
};

}  // namespace platform
