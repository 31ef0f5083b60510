/*
 * Shares by writing files: the message and an optional picture go into the share folder, the text
 * is then copied to the clipboard, and a notice says where things are. open runs these steps in
 * order and lets the file writing alone decide between Shared and NotShared; the completion
 * follows when the notice is dismissed, or directly if none is set.
 */
#include "platform/ShareSheet.h"

#include <fstream>
#include <system_error>

#include "platform/Clipboard.h"

namespace platform {

namespace {

// Only a plain file name: the image cannot land outside the share folder.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool writeWhole(const std::filesystem::path& file, const void* data, size_t size, std::string& error) {
  // Written beside the old file and renamed over it, so a full disk never leaves half a file.
  const auto part = std::filesystem::path(file).concat(".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the check, because closing flushes the last bytes and a full disk may show up
    // no earlier.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      error = "cannot write " + file.string();
      return false;
    }
  }
  std::error_code ec;
  // The part file lies in the same folder, so the rename stays within one file system and replaces
  // an existing file.
  std::filesystem::rename(part, file, ec);
  if (ec) error = "cannot write " + file.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

const char* shareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    default: return "Unknown";
  }
}

FolderShareSheet::FolderShareSheet(std::filesystem::path dataDir, std::shared_ptr<Clipboard> clipboard)
    : dataDir_(std::move(dataDir)), clipboard_(std::move(clipboard)) {}

bool FolderShareSheet::write(const Share& share, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder(), ec);
  if (ec) {
    error = "cannot make " + folder().string() + ": " + ec.message();
    return false;
  }
  const std::string message = share.subject + "\n\n" + share.text + "\n";
  // The text goes first, so a picture refused for its name leaves a new Share.txt behind although
  // the share answers NotShared.
  if (!writeWhole(folder() / "Share.txt", message.data(), message.size(), error)) return false;
  if (share.png.empty()) return true;
  if (!isPlainFileName(share.imageName)) {
    error = "the picture's name is not a plain file name";
    return false;
  }
  return writeWhole(folder() / share.imageName, share.png.data(), share.png.size(), error);
}

void FolderShareSheet::open(Share share, Done done) {
  std::string error;
  const bool written = write(share, error);
  // The clipboard is left alone when writing failed. It may also be null or refuse the text; the
  // message then points to Share.txt.
  const bool copied = written && clipboard_ && clipboard_->setText(share.text);
  std::string message;
  if (!written) {
    message = "could not share: " + error;
  } else {
    message = copied ? "the message is on the clipboard" : "the message is in " + (folder() / "Share.txt").string();
    if (!share.png.empty()) message += "\n\nthe picture is in " + (folder() / share.imageName).string();
  }
  const ShareResult result = written ? ShareResult::Shared : ShareResult::NotShared;
  if (!notice_) {
    done(result, "files");
    return;
  }
  // done and result are captured by value, since the dismissal may come after open has returned.
  notice_(message, [done, result] { done(result, "files"); });
}

}  // namespace platform
