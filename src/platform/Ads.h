#pragma once
#include <memory>
#include <string>

namespace platform {

// A full-screen ad: loaded by the ads service, then shown once.
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual std::shared_ptr<Interstitial> loadInterstitial(const std::string& unit) = 0;
};

// Loads at once (or never), counts what is shown.
class RecordingAds : public AdsService {
 public:
  struct Ad : Interstitial {
    bool loaded = true;
    int* shownCount = nullptr;
    bool isLoaded() const override { return loaded; }
    void show() override { ++*shownCount; }
  };
  std::shared_ptr<Interstitial> loadInterstitial(const std::string&) override {
    auto ad = std::make_shared<Ad>();
    ad->loaded = fills;
    ad->shownCount = &shown;
    return ad;
  }
  bool fills = true;
  int shown = 0;
};

}  // namespace platform
