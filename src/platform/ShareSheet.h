#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Clipboard;

// What one share carries: a subject, a text and, when there is one, a PNG image file.
struct Share {
  std::string subject;
  std::string text;
  std::string imageName;  // the file name the image travels under, e.g. "Image.png"
  std::vector<uint8_t> png;
};

enum class ShareResult { Unknown, Shared, NotShared };
const char* shareResultName(ShareResult result);

// The device's share sheet. The answer says how it went and which app the player picked; it
// may come on any thread, so the caller posts it to the main thread.
class ShareSheet {
 public:
  using Done = std::function<void(ShareResult, const std::string& app)>;
  virtual ~ShareSheet() = default;
  virtual void open(Share share, Done done) = 0;
};

// Remembers every share; answers at once with the result it is told to give, or holds the
// answers until release() when hold is set.
class RecordingShareSheet : public ShareSheet {
 public:
  void open(Share share, Done done) override {
    shares.push_back(std::move(share));
    if (hold)
      held.push_back(std::move(done));
    else
      done(result, app);
  }
  void release() {
    auto waiting = std::move(held);
    held.clear();
    for (auto& d : waiting) d(result, app);
  }
  std::vector<Share> shares;
  ShareResult result = ShareResult::Shared;
  std::string app = "recording";
  bool hold = false;
  std::vector<Done> held;
};

// The desktop's share sheet: the subject and text go into "share/Share.txt" and the image
// into "share/<imageName>" in the data folder, the text onto the clipboard. A notice tells
// the player where the picture went; the share is answered when the player dismisses it
// (at once when there is no way to show one). A file that cannot be written answers
// "not shared", and the notice says why.
class FolderShareSheet : public ShareSheet {
 public:
  // Shows the message until the player dismisses it, then calls dismissed.
  using Notice = std::function<void(const std::string& message, std::function<void()> dismissed)>;
  FolderShareSheet(std::filesystem::path dataDir, std::shared_ptr<Clipboard> clipboard);
  void open(Share share, Done done) override;
  void setNotice(Notice notice) { notice_ = std::move(notice); }
  std::filesystem::path folder() const { return dataDir_ / "share"; }

 private:
  // false with the error set when a file could not be written.
  bool write(const Share& share, std::string& error) const;

  std::filesystem::path dataDir_;
  std::shared_ptr<Clipboard> clipboard_;
  Notice notice_;
};

}  // namespace platform
