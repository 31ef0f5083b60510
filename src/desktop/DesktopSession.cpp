/*
 * Gathers what a game session starts from: values copied from the command line's switches, the
 * caller's store and problem callback, and newly made service objects, some of them given the data
 * folder. Camera capture is provided separately because it is built on a running game's engine, so
 * the session has to exist first.
 */
#include "desktop/DesktopSession.h"

#include "desktop/CameraRender.h"
#include "desktop/LocalBoards.h"
#include "desktop/SdlClipboard.h"
#include "platform/FfmpegVideo.h"
#include "state/ResourceRoot.h"

namespace desktop {

game::SessionOptions desktopSessionOptions(const Options& options, std::shared_ptr<engine::Store> store,
                                           std::function<void(const std::string&)> onProblem) {
  game::SessionOptions session;
  // Resolved before the leaderboards are made, as they take this root and not the switch's text.
  session.resources = game::findResourceRoot(options.resources);
  session.onProblem = std::move(onProblem);
  session.store = std::move(store);
  session.debug = options.debug;
  session.log = options.log;
  session.screenWidth = options.width;
  session.screenHeight = options.height;
  session.platform = options.platform;
  session.browser = std::make_shared<platform::XdgBrowser>();
  session.reachability = std::make_shared<platform::InterfaceReachability>();
  session.analytics = std::make_shared<platform::FileAnalytics>(options.dataDir / "analytics.jsonl");
  session.http = std::make_shared<platform::CurlHttpClient>();
  // Without a window the game's time is not the clock's, so a clip's pictures keep to it.
  const bool gameTime = options.headless || options.frames > 0;
  // Drawing 10 frames off-screen picks EveryPicture even with headless false.
  session.video = std::make_shared<platform::FfmpegVideo>(gameTime ? platform::FfmpegVideo::Pacing::EveryPicture
                                                                   : platform::FfmpegVideo::Pacing::RealTime);
  session.gameServices = makeLocalBoards(options.dataDir, session.resources);
  // Has to be set before the share sheet, which would otherwise be handed an empty pointer.
  session.clipboard = std::make_shared<SdlClipboard>();
  session.shareSheet = std::make_shared<platform::FolderShareSheet>(options.dataDir, session.clipboard);
  session.configUrl = options.configUrl;
  session.houseAds = true;
  session.dataDir = options.dataDir;
  return session;
}

void provideCameraRender(game::GameSession& game) {
  // Registered under the CameraCapture interface, not the concrete class.
  game.engine().services().provide<platform::CameraCapture>(std::make_shared<CameraRender>(game.engine()));
}

}  // namespace desktop
