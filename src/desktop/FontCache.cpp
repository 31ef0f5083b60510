#include "desktop/FontCache.h"

#include <cstdio>
#include <fstream>

namespace desktop {

namespace {

constexpr uintmax_t kMaxFontBytes = 64u << 20;

// Why the file cannot be read as a font file, or empty. Looked at before opening: a FIFO in
// its place would block the game and a device would never end.
std::string fontFileProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "missing";
  if (status.type() != std::filesystem::file_type::regular) return "not a plain file";
  if (std::filesystem::file_size(file, ec) > kMaxFontBytes || ec) return "too large to be a font";
  return "";
}

std::shared_ptr<const std::vector<unsigned char>> readWholeFontFile(const std::filesystem::path& file) {
  if (!fontFileProblem(file).empty()) return nullptr;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || size == 0 || !in) return nullptr;
  // One read of the size the file has, not a byte at a time: a font is several hundred kilobytes.
  auto bytes = std::make_shared<std::vector<unsigned char>>(size);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) return nullptr;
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
  if (f)
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  else
    sayUnusable(fileName);
  return fonts_[key] = f;
}

// Once per file: every text in that font is left out, which the player would otherwise only see.
void FontCache::sayUnusable(const std::string& fileName) {
  if (!unusable_.insert(fileName).second) return;
  const auto file = folder_ / fileName;
  std::string why = fontFileProblem(file);
  if (why.empty()) why = std::string("not a font: ") + TTF_GetError();
  std::fprintf(stderr, "wobblet: the font %s cannot be used (%s); its texts are not drawn\n", file.c_str(), why.c_str());
}

}  // namespace desktop
