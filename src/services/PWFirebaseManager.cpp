/*
 * Starts analytics, fetches remote configuration and turns its values into stored settings and
 * live component fields. Setup posts a check to the main thread, which leads to the first fetch;
 * update repeats the fetch on a timer. The fetch callback runs FetchComplete, which settles the
 * ads flag or activates, reads and applies the values, and applying them can start push messaging
 * and ads. fetchingData keeps the timer from starting a fetch during another, and
 * firebaseInitialized gates both event logging and the test errors.
 */
#include "services/PWFirebaseManager.h"

#include <charconv>
#include <ctime>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/store/Store.h"
#include "platform/Analytics.h"
#include "platform/Environment.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWShareApp.h"
#include "services/RemoteSettings.h"
#include "state/PWConfig.h"
#include "state/PWDDOL.h"
#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"
#include "state/StoredKeys.h"
#include "views/PWAlertView.h"

namespace game {

namespace {

// The time is broken down as UTC to match the suffix. A four-digit year gives 23 characters, which
// fits the buffer with its terminator.
std::string firebaseDateTime(platform::Clock::time_point when) {
  const std::time_t t = platform::Clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// The whole text must be a decimal integer that fits.
int32_t wholeNumber(const std::string& text, const char* what) {
  int32_t value = 0;
  // from_chars skips no spaces and takes no plus sign, so "-3" parses, while " 5", "+5" and the
  // empty text fail. "5x" stops before the end and 3000000000 is out of range, so both are refused
  // too.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw engine::Error(std::string(what) + " \"" + text + "\" is not a whole number");
  return value;
}

}  // namespace

void PWFirebaseManager::describe(engine::TypeBuilder<PWFirebaseManager>& t) {
  t.field("DEBUG_MODE", &PWFirebaseManager::DEBUG_MODE)
      .field("firebaseInitialized", &PWFirebaseManager::firebaseInitialized)
      .field("updatesBeforeException", &PWFirebaseManager::updatesBeforeException)
      .field("testExceptions", &PWFirebaseManager::testExceptions)
      .method("Setup", &PWFirebaseManager::Setup)
      .method("FetchData", &PWFirebaseManager::FetchData);
}

// Throws rather than returning null, so callers can use the result directly; InitializeFirebase
// and FetchComplete catch the error and trace it.
platform::RemoteConfig& PWFirebaseManager::remoteConfig() const {
  auto* config = services().get<platform::RemoteConfig>();
  if (!config) throw engine::Error("no remote configuration service");
  return *config;
}

void PWFirebaseManager::start() {
  copyDebugFlag();
  trace("Start");
  // Only a missing choice is filled in; a stored "off" stays as it is.
  if (store().getText(stored::Analytics).empty()) {
    store().setText(stored::Analytics, "on");
    store().save();
  }
}

void PWFirebaseManager::update() {
  if (testExceptions) testCrashReporting();  // its error ends this frame's work here
  // Time spent waiting for a fetch is not added to the timer.
  if (fetchingData) return;
  FetchTimer += time().deltaTime;
  if (FetchTimer > kFetchSeconds) {
    FetchTimer = 0.f;
    FetchData();
  }
}

void PWFirebaseManager::testCrashReporting() {
  if (!firebaseInitialized) {
    trace("Unable to test exceptions");
    return;
  }
  // Counts down one per frame: from 2, two frames pass quietly and the third throws.
  if (updatesBeforeException >= 1) {
    --updatesBeforeException;
    return;
  }
  // Refilled before the throw, as nothing after it runs; otherwise the next frame would throw
  // again at once.
  updatesBeforeException = kFramesBetweenTestErrors;
  trace("Test Crash");
  throw engine::Error("Test exception please ignore");
}

void PWFirebaseManager::Setup() {
  const std::string analytics = store().getText(stored::Analytics);
  // An empty setting goes ahead like "on", so Setup does not depend on start having stored the
  // default first.
  if (!analytics.empty() && analytics != "on") {
    trace("Not initialising");
    if (auto config = find<PWConfig>()) {
      // Returning here skips the check and the first fetch, through which these flags are
      // otherwise set, so both are set on the spot.
      config->adsSetForRelease = true;
      config->analyticsSetForRelease = true;
    }
    return;
  }
  trace("Firebase will initialise");
  // The services are there when the platform offers analytics and remote configuration; the
  // answer comes back on the main thread, as a real check's does.
  const bool present = services().get<platform::Analytics>() && services().get<platform::RemoteConfig>();
  const int32_t status = present ? kAvailable : kUnavailableOther;
  // The posted call holds a reference that it must lock, so it does nothing if this component has
  // gone by then.
  auto self = ref<PWFirebaseManager>();
  engine().post([self, status] {
    if (auto* me = self.lock()) me->dependenciesChecked(status);
  });
}

void PWFirebaseManager::dependenciesChecked(int32_t status) {
  dependencyStatus = status;
  if (status == kAvailable)
    InitializeFirebase();
  else
    trace("Could not resolve all Firebase dependencies: UnavailableOther");
  // Set whether the check succeeded or not; InitializeFirebase catches its own standard
  // exceptions, so a failed start still gets here.
  if (auto config = find<PWConfig>()) config->analyticsSetForRelease = true;
}

void PWFirebaseManager::InitializeFirebase() {
  try {
    auto* analytics = services().get<platform::Analytics>();
    if (!analytics) throw engine::Error("no analytics service");
    analytics->setCollectionEnabled(true);
    trace("Firebase Running");
    // Fetching comes before the flag is raised: if there is no remote configuration service, this
    // throws, the flag stays false and events go on being dropped.
    FetchData();
    firebaseInitialized = true;
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWFirebaseManager::FetchData() {
  // Holds back the timer in update until FetchComplete clears it.
  fetchingData = true;
  trace("Fetching data...");
  auto self = ref<PWFirebaseManager>();
  remoteConfig().fetch(0.0, [self](platform::FetchOutcome outcome) {
    if (auto* me = self.lock()) me->FetchComplete(outcome);
  });
}

void PWFirebaseManager::FetchComplete(platform::FetchOutcome outcome) {
  // Cleared before anything below can return early or throw, so the timer runs again however this
  // fetch turned out.
  fetchingData = false;
  trace("Fetch complete");
  // The outcome is only traced. What happens next depends on the status that the configuration
  // itself reports below.
  switch (outcome) {
    case platform::FetchOutcome::Cancelled: trace("Fetch cancelled"); break;
    case platform::FetchOutcome::Faulted: trace("Fetch encountered an error"); break;
    case platform::FetchOutcome::Completed: trace("Fetch completed successfully"); break;
    default: trace("Fetch result unknown");
  }
  try {
    auto& config = remoteConfig();
    const platform::FetchInfo info = config.info();
    switch (info.lastFetchStatus) {
      case platform::FetchStatus::Failure: return fetchFailed(info);
      case platform::FetchStatus::Pending:
        trace("Latest Fetch call still pending.");
        // No values are applied on this path, so the ads flag is settled here instead of by the
        // ads switch.
        return settleAds();
      case platform::FetchStatus::Success: break;
      default: return;
    }
    // Activation comes before the read, so that the values just fetched are the ones applied.
    config.activate();
    trace("Remote data loaded and ready (last fetch time " + firebaseDateTime(info.fetchTime) + ").");
    auto* environment = services().get<platform::Environment>();
    const bool apple = environment && environment->platform() == platform::Platform::IOS;
    // An error while applying is caught below; settings stored before it stay stored, as each is
    // saved on its own.
    applyRemoteValues(RemoteSettings::read(config, apple));
  } catch (const std::exception& e) {
    traceCaught(e, "Fetch Exception: ");
  }
}

void PWFirebaseManager::fetchFailed(const platform::FetchInfo& info) {
  if (info.lastFetchFailureReason == platform::FetchFailure::Throttled)
    trace("Fetch throttled until " + firebaseDateTime(info.throttledEndTime));
  else if (info.lastFetchFailureReason == platform::FetchFailure::Error)
    trace("Fetch failed for unknown reason");
  // What the server did wrong, for whoever runs the server: written whatever the debug flag.
  if (!info.failureDetail.empty()) logLine("Fetch failed: " + info.failureDetail);
  // A failed fetch brings no ads switch to act on, so the flag is set without one.
  settleAds();
}

void PWFirebaseManager::settleAds() {
  if (auto config = find<PWConfig>()) config->adsSetForRelease = true;
}

void PWFirebaseManager::storeIfSet(const char* key, const std::string& value) {
  // An empty value means no change, so a stored text cannot be cleared from the remote side
  // through here.
  if (value.empty()) return;
  store().setText(key, value);
  store().save();
}

// Only the two words a switch knows; any other text leaves it as it was.
void PWFirebaseManager::storeSwitch(const char* key, const std::string& value) {
  if (value == "on" || value == "off") storeIfSet(key, value);
}

// In the order the app has always applied them; an error stops the rest of this fetch.
void PWFirebaseManager::applyRemoteValues(const RemoteSettings& v) {
  using S = RemoteSetting;
  storeIfSet(stored::NewsletterPromo, v[S::PromoNewsletter]);
  storeIfSet(stored::NewsletterPromoThreshold, v[S::PromoNewsletterAction]);
  storeIfSet(stored::NewsletterText, v[S::PromoNewsletterText]);
  storeIfSet(stored::RateText, v[S::PromoRateText]);
  storeIfSet(stored::ShareText, v[S::PromoShareText]);
  storeIfSet(stored::PromoMessageA, v[S::PromoMessageA]);
  storeIfSet(stored::SharePromoThreshold, v[S::PromoShareAction]);
  // Needs a stored "off" exactly; a setting that was never stored does not start messaging.
  // Writing "on" first means that later fetches do not set it up again.
  if (v[S::PushEnabled] == "on" && store().getText(stored::PushSetup) == "off") {
    storeIfSet(stored::PushSetup, "on");
    SetupCloudMessaging();
  }
  if (!v[S::SharingUrl].empty()) {
    auto config = find<PWConfig>();
    if (!config) throw engine::Error("no PWConfig for the sharing address");
    auto* environment = services().get<platform::Environment>();
    // Without an environment service the Android addresses are the ones written. The one remote
    // address serves for both sharing and rating.
    const bool ios = environment && environment->platform() == platform::Platform::IOS;
    (ios ? config->shareiOSURL : config->shareAndroidURL) = v[S::SharingUrl];
    (ios ? config->rateiOSURL : config->rateAndroidURL) = v[S::SharingUrl];
  }
  storeSwitch(stored::PromoShare, v[S::PromoShare]);
  storeIfSet(stored::RatePromoThreshold, v[S::PromoRateAction]);
  storeSwitch(stored::PromoRate, v[S::PromoRate]);
  applyAdsSwitch(v);
  if (!v[S::AdsInterFreq].empty()) {
    // Parsed before the ads manager is looked up, so a bad text leaves the frequency alone and, by
    // throwing, also keeps the sharing texts below from being applied.
    const int32_t frequency = wholeNumber(v[S::AdsInterFreq], "the interstitial frequency");
    auto ads = find<PWGoogleAdManager>();
    if (!ads) throw engine::Error("no PWGoogleAdManager for the interstitial frequency");
    ads->showAdFrequency = frequency;
  }
  // PWShareApp is required only when there is a text to give it, and each of the two is replaced
  // only by a value that is not empty.
  if (!v[S::SharingText].empty() || !v[S::SharingSubject].empty()) {
    auto share = find<PWShareApp>();
    if (!share) throw engine::Error("no PWShareApp for the sharing text");
    if (!v[S::SharingText].empty()) share->shareText = v[S::SharingText];
    if (!v[S::SharingSubject].empty()) share->shareSubject = v[S::SharingSubject];
  }
}

// The master switch decides: "off" stores that and hides the banner, "on" also takes the banner
// and interstitial switches and may start the ads. With any other text nothing changes, and those
// two switches are ignored.
void PWFirebaseManager::applyAdsSwitch(const RemoteSettings& v) {
  using S = RemoteSetting;
  const std::string& master = v[S::AdsAvailable];
  auto config = find<PWConfig>();
  if (master == "off") {
    storeIfSet(stored::Ads, "off");
    // Storing and hiding come before the check for PWConfig, so they take effect even when that
    // check throws.
    if (auto ads = find<PWGoogleAdManager>()) ads->HideBanner();
    if (!config) throw engine::Error("no PWConfig for the ads switch");
    config->adsSetForRelease = true;
  } else if (master == "on") {
    storeIfSet(stored::Ads, "on");
    storeSwitch(stored::BannerAds, v[S::AdsBanners]);
    storeSwitch(stored::InterAds, v[S::AdsInters]);
    if (!config) throw engine::Error("no PWConfig for the ads switch");
    // Fetches repeat, so this keeps a later "on" from calling Setup again once ads are settled or
    // still initialising.
    if (!config->adsSetForRelease && !config->adsInitialising) {
      // In the editor the ads are marked settled without being started, so no ads manager is
      // needed there.
      if (RunningInEditor(*this)) {
        config->adsSetForRelease = true;
      } else {
        auto ads = find<PWGoogleAdManager>();
        if (!ads) throw engine::Error("no PWGoogleAdManager to start");
        ads->Setup();
      }
    }
    trace(config->adsInitialising ? "Google Ads Still Initialising" : "Google Ads Not Initialising");
  }
}

void PWFirebaseManager::LogFirebaseAnalyticsEvent(const std::string& logA, const std::string& logB) {
  if (!firebaseInitialized) return;  // dropped, not queued
  try {
    auto* analytics = services().get<platform::Analytics>();
    if (!analytics) throw engine::Error("no analytics service");
    // An error from the service is logged below and goes no further, so a lost event does not
    // interrupt the game code that reported it.
    analytics->logEvent(logA, logB, 1.0);
  } catch (const std::exception& e) {
    logLine(std::string("Exception: ") + e.what());
  }
}

void PWFirebaseManager::SetupCloudMessaging() {
  try {
    auto* messaging = services().get<platform::Messaging>();
    if (!messaging) throw engine::Error("no messaging service");
    messaging->requestPermission();
    // The handlers can outlive this component, so each locks the reference and does nothing once
    // it has gone.
    auto self = ref<PWFirebaseManager>();
    messaging->listen(
        [self](const std::string& token) {
          if (auto* me = self.lock()) me->OnTokenReceived(token);
        },
        [self](const platform::PushMessage& message) {
          if (auto* me = self.lock()) me->OnMessageReceived(message);
        },
        [self](const std::string& problem) {
          if (auto* me = self.lock()) me->logLine("Message refused: " + problem);
        });
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

void PWFirebaseManager::OnTokenReceived(const std::string&) {
  trace("Received Registration Token");  // the token itself stays out of the log
}

void PWFirebaseManager::OnMessageReceived(const platform::PushMessage& message) {
  trace("Received a new message from: " + message.from);
  // Earlier notifications are cleared before the new notice goes up; without a PWDDOL that step is
  // skipped and the notice still shows.
  if (auto ddol = find<PWDDOL>()) ddol->ClearNotifications();
  showNotice(message);
}

// The desktop shows a message that arrives while the game runs as an in-game notice.
void PWFirebaseManager::showNotice(const platform::PushMessage& message) {
  std::string text = message.title;
  // The line break goes in only between two texts: a title "Hi" and a body "There" make two lines,
  // and a body alone starts without a blank one.
  if (!message.body.empty()) text += (text.empty() ? "" : "\n") + message.body;
  // Each message adds another PWAlertView to this object, and that new view clears alerts before
  // it creates its own.
  auto& alert = object().addComponent<PWAlertView>();
  alert.ClearAlerts();
  alert.CreateAlertView(text, "close");
}

// Lets any component report an event without holding the manager. The name is passed as both
// arguments of the event, and without a manager in the scene the call does nothing.
void reportEvent(const engine::Component& caller, const std::string& name) {
  if (auto analytics = caller.find<PWFirebaseManager>()) analytics->LogFirebaseAnalyticsEvent(name, name);
}

}  // namespace game
