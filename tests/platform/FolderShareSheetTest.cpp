/*
 * Checks the share sheet that writes a message and picture into a "share" folder, copies the
 * message to the clipboard and tells the player in a notice. The files and the clipboard are done
 * when open() returns, but with a notice set the result is only delivered once the notice is
 * dismissed. The fixture keeps the notice's text and its dismiss callback, so a test can look at
 * the state in between and then call dismiss().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Clipboard.h"
#include "platform/ShareSheet.h"
#include "support/TempResources.h"

namespace {

using platform::ShareResult;

// Binary mode keeps the picture's bytes as they are. A missing file reads as an empty string.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FolderShare : public ::testing::Test {
 protected:
  platform::Share share(std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3}) {
    return {"Wobblet by Pellwick Studios", "Wobblet. I'm on L5 https://play.example.com/wobblet", "Image.png",
            std::move(png)};
  }
  // Opens the sheet with a notice that waits for the test to dismiss it.
  void open(platform::FolderShareSheet& sheet, platform::Share s) {
    // Holds on to the callback instead of calling it, which keeps the sheet open until the test
    // calls dismiss().
    sheet.setNotice([this](const std::string& message, std::function<void()> dismissed) {
      notice = message;
      dismiss = std::move(dismissed);
    });
    // Counts the answers as well as keeping the last one, so a missing or repeated answer shows
    // up.
    sheet.open(std::move(s), [this](ShareResult r, const std::string&) {
      result = r;
      ++answers;
    });
  }
  testsupport::TempDir dir;
  std::shared_ptr<platform::RecordingClipboard> clipboard = std::make_shared<platform::RecordingClipboard>();
  std::string notice;
  std::function<void()> dismiss;
  ShareResult result = ShareResult::Unknown;
  int answers = 0;
};

TEST_F(FolderShare, WritesTheTextAndPictureCopiesTheTextAndAnswersWhenTheNoticeCloses) {
  platform::FolderShareSheet sheet(dir.path(), clipboard);
  open(sheet, share());
  const auto folder = dir.path() / "share";
  EXPECT_EQ(contents(folder / "Share.txt"),
            "Wobblet by Pellwick Studios\n\nWobblet. I'm on L5 https://play.example.com/wobblet\n");
  // The length of 7 is given explicitly, so the comparison covers each byte of the picture.
  EXPECT_EQ(contents(folder / "Image.png"), std::string("\x89PNG\x01\x02\x03", 7));
  EXPECT_EQ(clipboard->contents, "Wobblet. I'm on L5 https://play.example.com/wobblet");
  EXPECT_NE(notice.find("on the clipboard"), std::string::npos) << notice;
  EXPECT_NE(notice.find((folder / "Image.png").string()), std::string::npos) << notice;
  EXPECT_EQ(answers, 0) << "the sheet is open until the player dismisses the notice";
  dismiss();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(result, ShareResult::Shared);
  // No partly written picture may be left under the temporary name.
  EXPECT_FALSE(std::filesystem::exists(folder / "Image.png.part"));
}

TEST_F(FolderShare, WithoutAClipboardOrAPictureTheNoticeNamesTheTextFile) {
  clipboard->works = false;
  platform::FolderShareSheet sheet(dir.path(), clipboard);
  // An empty picture with the name still set: the bytes decide whether a picture file is written.
  open(sheet, share({}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "share" / "Image.png"));
  EXPECT_EQ(notice, "the message is in " + (dir.path() / "share" / "Share.txt").string());
  dismiss();
  EXPECT_EQ(result, ShareResult::Shared);
}

TEST_F(FolderShare, AFolderThatCannotBeWrittenIsNotSharedAndSaysWhy) {
  // A plain file takes the folder's name, so the folder cannot be made. This fails for root too,
  // unlike a change of permissions.
  std::ofstream(dir.path() / "share") << "a file where the folder should be";
  platform::FolderShareSheet sheet(dir.path(), clipboard);
  open(sheet, share());
  EXPECT_EQ(notice.rfind("could not share: ", 0), 0u) << notice;
  // The clipboard stays empty after a failed write, so the player's own clipboard would not be
  // replaced by a share that did not happen.
  EXPECT_TRUE(clipboard->contents.empty());
  dismiss();
  EXPECT_EQ(result, ShareResult::NotShared);
}

TEST_F(FolderShare, APictureNameThatLeavesTheFolderIsRefused) {
  platform::FolderShareSheet sheet(dir.path(), clipboard);
  // Covers a step up, a subfolder, the parent folder itself and an empty name. Each is refused as
  // a whole share, not just without its picture.
  for (const char* name : {"../Image.png", "a/b.png", "..", ""}) {
    auto s = share();
    s.imageName = name;
    open(sheet, s);
    dismiss();
    EXPECT_EQ(result, ShareResult::NotShared) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Image.png"));
}

TEST_F(FolderShare, WithoutANoticeTheShareIsAnsweredAtOnce) {
  platform::FolderShareSheet sheet(dir.path(), clipboard);
  sheet.open(share(), [this](ShareResult r, const std::string&) {
    result = r;
    ++answers;
  });
  // Nothing could dismiss the sheet here, so the answer has to come before open() returns, and
  // exactly once.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(result, ShareResult::Shared);
}

}  // namespace
