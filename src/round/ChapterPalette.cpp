#include "round/ChapterPalette.h"

#include <array>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "views/PWTheming.h"

namespace game {

void ChapterPalette::describe(engine::TypeBuilder<ChapterPalette>&) {}

bool ChapterPalette::ready() {
  if (loaded_) return true;
  // The level is chosen as the scene starts; its round controller comes with it.
  auto round = find<BitHelper>();
  auto levels = find<PWLevelManager>();
  if (!round || !round->hasStarted() || !levels) return false;
  level_ = levels->CurrentL;
  chapters_ = Chapters::load(engine());
  loaded_ = true;
  return true;
}

const std::array<glm::vec4, 10>& ChapterPalette::theme() {
  if (themeRead_) return theme_;
  themeRead_ = true;
  if (auto theming = find<PWTheming>(); theming && theming->hasStarted()) {
    const auto colours = theming->colours();
    for (size_t i = 0; i < theme_.size(); ++i) theme_[i] = *colours[i];
    return theme_;
  }
  // A round started without the launch (a tool, a test) has no theme component: the same
  // colours from the same document, read the way the theme reads them.
  const auto texts = PWTheming::readColourTexts(engine());
  for (size_t i = 0; i < theme_.size(); ++i) theme_[i] = PWTheming::parseHtmlColour(texts[i]).value_or(PWTheming::kUnparsed);
  return theme_;
}

std::optional<glm::vec4> ChapterPalette::colour(const std::string& role) {
  if (!ready()) return std::nullopt;
  const auto index = chapters_.chapterOf(level_);
  const Chapters::Chapter* chapter = index ? chapters_.chapter(*index) : nullptr;
  if (!chapter) return std::nullopt;
  const auto found = chapter->palette.find(role);
  if (found == chapter->palette.end()) return std::nullopt;
  glm::vec4 c = Chapters::mix(found->second, theme());
  c.a = 1.f;  // shapes are opaque; a theme colour's alpha is for the screens
  return c;
}

void ChapterPalette::paint(engine::SceneObject* object, const std::string& role) {
  if (!object) return;
  const auto c = colour(role);
  if (!c) return;
  auto* mesh = object->getComponent<engine::MeshRenderer>();
  if (!mesh) return;
  auto material = std::make_shared<engine::Material>();
  material->path = "palette/" + role;
  material->color = *c;
  mesh->material = std::move(material);
}

void ChapterPalette::tint(engine::SceneObject& object, const std::string& role) {
  paint(&object, role);
  for (auto& child : object.children()) tint(*child, role);
}

void ChapterPalette::update() {
  if (applied_ || !ready()) return;
  applied_ = true;
  paint(findWithTag("RearWall").lock(), "wall");
  paint(findWithTag("Bar").lock(), "floor");
  paint(findWithTag("CircCentreRef").lock(), "ring");
  if (auto camera = find<engine::Camera>())
    if (auto sky = colour("sky")) camera->background = *sky;
}

}  // namespace game
