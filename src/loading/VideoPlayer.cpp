/*
 * Plays one clip through a platform player that is created on first need. Prepare hands it the
 * clip's file and settings, Play prepares first when needed, and update moves it on by real frame
 * time. clip is what is wanted and loadedClip_ what the player was last given; frames and length
 * are given out only while the two agree, so a new clip takes effect at the next Prepare or Play.
 */
#include "loading/VideoPlayer.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"

namespace game {

void VideoPlayer::describe(engine::TypeBuilder<VideoPlayer>& t) {
  t.field("clip", &VideoPlayer::clip)
      .field("startFrame", &VideoPlayer::startFrame)
      .field("renderMode", &VideoPlayer::renderMode)
      .field("targetCamera", &VideoPlayer::targetCamera)
      .field("targetCameraAlpha", &VideoPlayer::targetCameraAlpha)
      .field("audioOutput", &VideoPlayer::audioOutput)
      .method("Prepare", &VideoPlayer::Prepare)
      .method("Play", &VideoPlayer::Play)
      .method("Stop", &VideoPlayer::Stop);
}

platform::VideoPlayer* VideoPlayer::player() {
  // A missing service is remembered, so the lookup and its log line are not repeated on later
  // calls.
  if (player_ || noService_) return player_.get();
  if (auto* service = services().get<platform::VideoService>()) player_ = service->createPlayer();
  if (!player_) {
    noService_ = true;
    log().write("VideoPlayer", "no video service: " + (clip.empty() ? std::string("no clip") : clip) + " cannot play");
  }
  return player_.get();
}

std::string VideoPlayer::fileForClip() {
  if (clip.empty()) return "";
  try {
    const auto file = engine().resources().fileFor(clip, kFileExtension);
    std::error_code ec;
    // The error code overload reports a file system error as false instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  } catch (const std::exception&) {
  }
  log().write("VideoPlayer", "no clip " + clip);
  return "";
}

void VideoPlayer::setClip(const std::string& resourcePath) { clip = resourcePath; }

bool VideoPlayer::hasClip() const { return !clip.empty(); }

void VideoPlayer::Prepare() {
  auto* p = player();
  if (!p) return;
  // A player without a file is given the clip again, so a file that was absent earlier is looked
  // up afresh. Clearing reported_ allows one failure line per load.
  if (loadedClip_ != clip || p->clip().empty()) {
    loadedClip_ = clip;
    reported_ = false;
    p->setClip(fileForClip());
  }
  p->setStartFrame(startFrame);
  p->setAudioOutput(audioOutput);
  p->prepare();
}

bool VideoPlayer::isPrepared() const { return player_ && loadedClip_ == clip && player_->isPrepared(); }

// Stays false until the first Prepare, even with no clip set.
bool VideoPlayer::prepareFailed() const { return noService_ || (player_ && player_->failed()); }

void VideoPlayer::Play() {
  if (loadedClip_ != clip || !player_) Prepare();
  if (player_) player_->play();
}

void VideoPlayer::Stop() {
  if (player_) player_->stop();
}

bool VideoPlayer::isPlaying() const { return player_ && player_->isPlaying(); }

float VideoPlayer::length() const { return isPrepared() ? static_cast<float>(player_->length()) : 0.f; }

double VideoPlayer::playTime() const { return player_ ? player_->time() : 0.0; }

std::shared_ptr<const platform::VideoFrame> VideoPlayer::currentFrame() const {
  return isPrepared() ? player_->frame() : nullptr;
}

void VideoPlayer::setAudioOutput(bool on) {
  audioOutput = on;
  if (player_) player_->setAudioOutput(on);
}

bool VideoPlayer::audioOutputOn() const { return player_ ? player_->audioOutput() : audioOutput; }

void VideoPlayer::update() {
  // An update does not create the player, so a component that was never prepared costs nothing
  // here.
  if (!player_) return;
  player_->advance(time().unscaledDeltaTime);
  if (player_->failed() && !reported_) {
    reported_ = true;
    log().write("VideoPlayer", "cannot play " + (clip.empty() ? std::string("(no clip)") : clip) + ": " + player_->error());
  }
}

void VideoPlayer::onDestroy() { player_.reset(); }

}  // namespace game
