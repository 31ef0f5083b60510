/*
 * Runs the boot on the first menu start of a launch. start() checks the stored initial-load mark,
 * SetupInit() puts up the progress view and starts two routines, and ServiceSetup() sets up the
 * services, waits briefly and presses Play. BackupTimer() runs beside it and only writes a trace
 * line when its time is up.
 */
#include "boot/PWInit.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "feedback/PWAudioManager.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGooglePlayServices.h"
#include "views/PWAlertView.h"
#include "menu/PWPlay.h"
#include "state/StoredKeys.h"

namespace game {

void PWInit::describe(engine::TypeBuilder<PWInit>& t) {
  t.field("DEBUG_MODE", &PWInit::DEBUG_MODE).field("firstLoad", &PWInit::firstLoad);
}

void PWInit::start() {
  copyDebugFlag();
  // "ready" is written at every launch, "complete" here: later menu visits skip the boot.
  if (store().getText(stored::InitialLoad) != "ready") return;
  // The mark is changed and saved before the set-up begins, so another start() in the same launch
  // returns at the check above.
  store().setText(stored::InitialLoad, "complete");
  store().save();
  firstLoad = true;
  SetupInit();
}

void PWInit::SetupInit() {
  if (store().getText(stored::AppFirstOpenLoad) == "off") {
    store().setText(stored::AppFirstOpenLoad, "on");
    store().save();
  }
  auto& view = object().addComponent<PWAlertView>();
  pwVa = view.ref<PWAlertView>();
  view.ClearAlerts();
  view.CreateProgressView("");
  view.FadeInSplash();
  trace("Show Loading Stuff");
  startRoutine(BackupTimer());
  startRoutine(ServiceSetup());
}

engine::Routine PWInit::BackupTimer() {
  co_await engine::wait(RunningInEditor(*this) ? kEditorBackupSeconds : kBackupSeconds);
  trace("BackupEnded");
}

// None of these is waited for: each starts its own work and returns.
void PWInit::setUpServices() {
  const bool editor = RunningInEditor(*this);
  find<PWAudioManager>()->Setup();
  trace("Audio");
  if (!editor) find<PWFirebaseManager>()->Setup();
  trace("Firebase");
  if (editor)
    find<PWConfig>()->gameServicesSetForRelease = true;
  else
    find<PWGooglePlayServices>()->Setup();
  trace("Game Services");
  trace("Config");
}

engine::Routine PWInit::ServiceSetup() {
  trace("InitFunc");
  // An exception skips the set-up steps after the one that threw, but the routine still goes on to
  // the wait and to Play.
  try {
    setUpServices();
  } catch (const std::exception& e) {
    traceCaught(e, "Load Exception e:");
  }
  co_await engine::wait(kPlayDelaySeconds);
  // start() sets firstLoad before it calls SetupInit(). If SetupInit() is reached with the flag
  // false, the progress view is cleared and no round starts.
  if (firstLoad) {
    if (auto play = find<PWPlay>()) play->PlayButtonPressed();
  } else if (auto* view = pwVa.lock()) {
    view->ClearAlerts();
  }
}

}  // namespace game
