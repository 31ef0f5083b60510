/*
 * Answers ad requests without showing anything: each ad keeps a reference to the RecordingAds that
 * created it, reads its fills flag when loaded and raises its counters when shown. Events run
 * inside load and show, so a handler has finished before the call returns. The owner must outlive
 * its ads, although they are handed out as shared pointers.
 */
#include "platform/Ads.h"

#include <utility>

namespace platform {

namespace {

class RecordedBanner : public BannerAd {
 public:
  RecordedBanner(RecordingAds& owner, AdEvents events, int width) : owner_(owner), events_(std::move(events)), width_(width) {}
  void load() override {
    if (owner_.fills) {
      visible_ = true;
      if (events_.loaded) events_.loaded();
    } else if (events_.failedToLoad) {
      events_.failedToLoad("No fill");
    }
  }
  void show() override {
    // Counts only a change from hidden to visible: a filled load has already made the banner
    // visible, so show right after it adds nothing, while hide and then show adds one.
    if (!visible_) ++owner_.bannersShown;
    visible_ = true;
  }
  void hide() override { visible_ = false; }
  void destroy() override { visible_ = false; }
  int widthPixels() const override { return width_; }
  int heightPixels() const override { return width_ / 6; }
  std::string responseInfo() const override { return "recorded banner"; }

 private:
  RecordingAds& owner_;
  AdEvents events_;
  int width_;
  bool visible_ = false;
};

class RecordedInterstitial : public Interstitial {
 public:
  RecordedInterstitial(RecordingAds& owner, AdEvents events) : owner_(owner), events_(std::move(events)) {}
  void load() override {
    loaded_ = owner_.fills;
    if (loaded_ && events_.loaded) events_.loaded();
    if (!loaded_ && events_.failedToLoad) events_.failedToLoad("No fill");
  }
  bool isLoaded() const override { return loaded_; }
  void show() override {
    if (!loaded_) return;
    // Cleared before the opened event, so one load allows one show, even if the handler calls show
    // again.
    loaded_ = false;
    ++owner_.shown;
    owner_.shownClosed = events_.closed;
    if (events_.opened) events_.opened();
  }
  void destroy() override { loaded_ = false; }
  std::string responseInfo() const override { return "recorded interstitial"; }

 private:
  RecordingAds& owner_;
  AdEvents events_;
  bool loaded_ = false;
};

}  // namespace

void RecordingAds::closeShown() {
  // The slot is emptied before the call, so a handler that shows another interstitial can store
  // its closed event here, and a second closeShown does nothing.
  if (auto closed = std::exchange(shownClosed, nullptr)) closed();
}

void RecordingAds::initialise(std::function<void()> done) {
  ++initialisations;
  if (initialiseAnswers && done) done();
}

std::shared_ptr<BannerAd> RecordingAds::createBanner(const std::string& unit, int screenWidth, AdEvents events) {
  units.push_back(unit);
  return std::make_shared<RecordedBanner>(*this, std::move(events), screenWidth);
}

std::shared_ptr<Interstitial> RecordingAds::createInterstitial(const std::string& unit, AdEvents events) {
  units.push_back(unit);
  return std::make_shared<RecordedInterstitial>(*this, std::move(events));
}

}  // namespace platform
