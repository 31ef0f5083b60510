#pragma once
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// The bundled fonts, each file read into memory once and every size opened from that copy:
// the same file and size always hand out the same font, so a screen of labels in many sizes
// costs one read per file instead of one per size. Opened fonts stay until the cache goes.
class FontCache {
 public:
  explicit FontCache(std::filesystem::path fontFolder) : folder_(std::move(fontFolder)) {}
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr when the file cannot be read or is not a font; asked again, it is not retried.
  TTF_Font* font(const std::string& fileName, int pixels);
  // The file's bytes as read once; nullptr when it could not be read.
  std::shared_ptr<const std::vector<unsigned char>> fileBytes(const std::string& fileName);
  size_t filesRead() const { return files_.size(); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> files_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> unusable_;  // files already said to be unusable

  void sayUnusable(const std::string& fileName);
};

}  // namespace desktop
