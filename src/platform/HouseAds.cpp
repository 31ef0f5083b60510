/*
 * Serves banners and interstitials from a configured list of ads and keeps track of what is on
 * screen. readHouseAdSettings() reads the list from JSON, HouseAds creates the ad objects, and
 * they all work on one Shared state. A load goes through later() to loaded(), which rolls for an
 * ad and reports the outcome through the AdEvents. Whoever draws the screen asks visibleBanner()
 * and shownInterstitial(), and closeInterstitial() ends the interstitial.
 */
#include "platform/HouseAds.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

// Held by shared_ptr from HouseAds and from each ad object, so an ad may outlive the HouseAds that
// made it. Nothing here is locked, so all use must stay on one thread.
struct HouseAds::Shared {
  HouseAdSettings settings;
  MainThread main;
  std::mt19937 random;
  size_t nextAd = 0;
  std::weak_ptr<BannerAd> banner;
  std::optional<HouseAd> bannerAd;
  bool bannerVisible = false;
  std::optional<HouseAd> interstitialOnScreen;
  std::function<void()> interstitialClosed;

  // A filled load gets the next game of the catalogue, in turn.
  std::optional<HouseAd> roll() {
    if (settings.catalogue.empty()) return std::nullopt;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // The draw is at least 0 and below 1, so a rate of 1 fills every load and 0 none. A miss does
    // not move nextAd on.
    if (chance(random) >= settings.fillRate) return std::nullopt;
    // With three ads, nextAd 4 picks index 1.
    return settings.catalogue[nextAd++ % settings.catalogue.size()];
  }
  // Without a delay, or a postAfter to time it, the work is posted straight away.
  void later(std::function<void()> work) {
    if (settings.loadDelaySeconds > 0 && main.postAfter)
      main.postAfter(settings.loadDelaySeconds, std::move(work));
    else
      main.post(std::move(work));
  }
};

namespace {

std::string describeHouseAd(const std::optional<HouseAd>& ad, const std::string& unit) {
  return ad ? "house ad " + ad->id + " for unit " + unit : "no house ad for unit " + unit;
}

class HouseBanner : public BannerAd, public std::enable_shared_from_this<HouseBanner> {
 public:
  HouseBanner(std::shared_ptr<HouseAds::Shared> shared, std::string unit, int width, AdEvents events)
      : shared_(std::move(shared)), unit_(std::move(unit)), width_(width), events_(std::move(events)) {}
  void load() override {
    shared_->later([weak = weak_from_this()] {
      if (auto me = weak.lock()) me->loaded();
    });
  }
  void show() override {
    if (current() && ad_) shared_->bannerVisible = true;
  }
  void hide() override {
    if (current()) shared_->bannerVisible = false;
  }
  void destroy() override {
    destroyed_ = true;
    if (current()) {
      shared_->bannerVisible = false;
      shared_->bannerAd.reset();
    }
  }
  int widthPixels() const override { return width_; }
  // An anchored adaptive strip: about a sixth of the width, within the usual bounds.
  int heightPixels() const override { return std::clamp(width_ / 6, 50, 300); }
  std::string responseInfo() const override { return describeHouseAd(ad_, unit_); }

 private:
  // Only the banner created last counts: an older one still loads and reports its events, but
  // cannot change the strip.
  bool current() const { return !destroyed_ && shared_->banner.lock().get() == this; }
  void loaded() {
    if (destroyed_) return;
    ad_ = shared_->roll();
    // No fill leaves the strip as it was, with the ad of an earlier load if there is one.
    if (!ad_) {
      if (events_.failedToLoad) events_.failedToLoad("No fill");
      return;
    }
    if (current()) {
      shared_->bannerAd = ad_;
      shared_->bannerVisible = true;  // a banner shows as soon as it has loaded
    }
    if (events_.loaded) events_.loaded();
  }

  std::shared_ptr<HouseAds::Shared> shared_;
  std::string unit_;
  int width_;
  AdEvents events_;
  std::optional<HouseAd> ad_;
  bool destroyed_ = false;
};

// Good for one showing: used_ is never cleared, so the next showing needs a new object.
class HouseInterstitial : public Interstitial, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  HouseInterstitial(std::shared_ptr<HouseAds::Shared> shared, std::string unit, AdEvents events)
      : shared_(std::move(shared)), unit_(std::move(unit)), events_(std::move(events)) {}
  void load() override {
    shared_->later([weak = weak_from_this()] {
      if (auto me = weak.lock()) me->loaded();
    });
  }
  bool isLoaded() const override { return ad_.has_value() && !used_ && !destroyed_; }
  void show() override {
    // One interstitial at a time, whichever object it came from; a refused show() leaves this one
    // unused.
    if (!isLoaded() || shared_->interstitialOnScreen) return;
    used_ = true;
    shared_->interstitialOnScreen = ad_;
    // Copied into Shared so that closing still reports when this object is gone by then.
    shared_->interstitialClosed = events_.closed;
    if (events_.opened) shared_->main.post(events_.opened);
  }
  void destroy() override { destroyed_ = true; }
  std::string responseInfo() const override { return describeHouseAd(ad_, unit_); }

 private:
  void loaded() {
    if (destroyed_) return;
    ad_ = shared_->roll();
    if (ad_) {
      if (events_.loaded) events_.loaded();
    } else if (events_.failedToLoad) {
      events_.failedToLoad("No fill");
    }
  }

  std::shared_ptr<HouseAds::Shared> shared_;
  std::string unit_;
  AdEvents events_;
  std::optional<HouseAd> ad_;
  bool used_ = false;
  bool destroyed_ = false;
};

}  // namespace

namespace {

// A missing key keeps the default without a word; a value of the wrong type keeps it too but is
// reported, as in "ads[2].title is 7, not a text".
template <class T>
void readHouseAdValue(const nlohmann::json& object, const char* key, T& into, const std::string& where,
                      std::vector<std::string>& problems) {
  auto it = object.find(key);
  if (it == object.end()) return;
  const bool fits = std::is_same_v<T, std::string> ? it->is_string() : it->is_number();
  // An unsigned target also refuses fractions and negative numbers, which the conversion would cut
  // off or wrap round.
  if (!fits || (std::is_unsigned_v<T> && it->is_number_float()) || (std::is_unsigned_v<T> && it->get<double>() < 0)) {
    problems.push_back(where + key + " is " + it->dump() + ", not " +
                       (std::is_same_v<T, std::string> ? "a text" : std::is_unsigned_v<T> ? "a whole number" : "a number"));
    return;
  }
  into = it->get<T>();
}

}  // namespace

HouseAdSettings readHouseAdSettings(const nlohmann::json& section, std::vector<std::string>& problems) {
  HouseAdSettings settings;
  if (!section.is_object()) {
    // A null section counts as no settings at all and is no problem.
    if (!section.is_null()) problems.push_back("the house ads' settings are not an object");
    return settings;
  }
  readHouseAdValue(section, "loadDelaySeconds", settings.loadDelaySeconds, "", problems);
  readHouseAdValue(section, "fillRate", settings.fillRate, "", problems);
  readHouseAdValue(section, "seed", settings.seed, "", problems);
  auto ads = section.find("ads");
  if (ads == section.end()) return settings;
  if (!ads->is_array()) {
    problems.push_back("ads is not a list");
    return settings;
  }
  for (size_t i = 0; i < ads->size(); ++i) {
    const auto& entry = (*ads)[i];
    const std::string where = "ads[" + std::to_string(i) + "].";
    if (!entry.is_object()) {
      problems.push_back("ads[" + std::to_string(i) + "] is not an object");
      continue;
    }
    HouseAd ad;
    for (auto [key, field] : {std::pair{"id", &ad.id}, {"title", &ad.title}, {"tagline", &ad.tagline},
                              {"colour", &ad.colour}, {"accent", &ad.accent}, {"art", &ad.art}})
      readHouseAdValue(entry, key, *field, where, problems);
    // An entry with bad fields is still listed, those fields at their defaults; only one that is
    // not an object is skipped.
    settings.catalogue.push_back(std::move(ad));
  }
  return settings;
}

HouseAds::HouseAds(HouseAdSettings settings, MainThread mainThread) : shared_(std::make_shared<Shared>()) {
  shared_->settings = std::move(settings);
  shared_->settings.fillRate = std::clamp(shared_->settings.fillRate, 0.0, 1.0);
  shared_->main = std::move(mainThread);
  shared_->random.seed(shared_->settings.seed);
}

void HouseAds::initialise(std::function<void()> done) {
  if (done) shared_->main.post(std::move(done));
}

// The new banner takes over the single strip, which stays empty until its own load is filled.
std::shared_ptr<BannerAd> HouseAds::createBanner(const std::string& unit, int screenWidth, AdEvents events) {
  auto banner = std::make_shared<HouseBanner>(shared_, unit, screenWidth, std::move(events));
  shared_->banner = banner;
  shared_->bannerAd.reset();
  shared_->bannerVisible = false;
  return banner;
}

std::shared_ptr<Interstitial> HouseAds::createInterstitial(const std::string& unit, AdEvents events) {
  return std::make_shared<HouseInterstitial>(shared_, unit, std::move(events));
}

std::optional<HouseAd> HouseAds::visibleBanner() const {
  if (!shared_->bannerVisible || shared_->banner.expired()) return std::nullopt;
  return shared_->bannerAd;
}

std::optional<HouseAd> HouseAds::shownInterstitial() const { return shared_->interstitialOnScreen; }

void HouseAds::closeInterstitial() {
  if (!shared_->interstitialOnScreen) return;
  // The screen is cleared first, so the closed callback may show the next interstitial.
  shared_->interstitialOnScreen.reset();
  if (auto closed = std::exchange(shared_->interstitialClosed, nullptr)) shared_->main.post(closed);
}

}  // namespace platform
