#include "desktop/FontCache.h"

#include <fstream>
#include <iterator>

namespace desktop {

namespace {

std::shared_ptr<const std::vector<unsigned char>> readWholeFontFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || bytes->empty()) return nullptr;
  return bytes;
}

}  // namespace

FontCache::~FontCache() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::shared_ptr<const std::vector<unsigned char>> FontCache::fileBytes(const std::string& fileName) {
  if (auto it = files_.find(fileName); it != files_.end()) return it->second;
  return files_[fileName] = readWholeFontFile(folder_ / fileName);
}

TTF_Font* FontCache::font(const std::string& fileName, int pixels) {
  const auto key = std::make_pair(fileName, pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (auto bytes = fileBytes(fileName)) {
    // The bytes stay in files_ for as long as any font opened from them.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    f = memory ? TTF_OpenFontRW(memory, 1, pixels) : nullptr;
  }
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  return fonts_[key] = f;
}

}  // namespace desktop
