/*
 * Builds the leaderboard screen out of row templates. start() takes the two board ids from
 * PWGooglePlayServices, fill() asks the game service for the top scores of each, and addRow()
 * makes, places and colours one row per score. Without PWGooglePlayServices no row is added at
 * all.
 */
#include "services/PWLeaderboardScreen.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "platform/GameServices.h"
#include "services/PWGooglePlayServices.h"
#include "views/PressFeedback.h"

namespace game {

namespace {

// Looks at direct children only, so the labels have to sit directly under the row.
engine::SceneObject* boardChildNamed(engine::SceneObject& parent, const std::string& name) {
  for (auto& child : parent.children())
    if (child->name == name) return child.get();
  return nullptr;
}

// A row without the named child or its label is left as it is, and a null colour keeps the
// template's own.
void setBoardText(engine::SceneObject& row, const std::string& child, const std::string& text,
                  const glm::vec4* colour) {
  auto* o = boardChildNamed(row, child);
  auto* label = o ? o->getComponent<engine::TextLabel>() : nullptr;
  if (!label) return;
  label->text = text;
  if (colour) label->color = *colour;
}

}  // namespace

void PWLeaderboardScreen::describe(engine::TypeBuilder<PWLeaderboardScreen>& t) {
  t.field("levelsList", &PWLeaderboardScreen::levelsList)
      .field("bitsList", &PWLeaderboardScreen::bitsList)
      .field("rowTemplate", &PWLeaderboardScreen::rowTemplate)
      .field("rowsShown", &PWLeaderboardScreen::rowsShown)
      .field("rowSpacing", &PWLeaderboardScreen::rowSpacing)
      .field("playerRowColor", &PWLeaderboardScreen::playerRowColor)
      .field("playerTextColor", &PWLeaderboardScreen::playerTextColor)
      .field("emptyText", &PWLeaderboardScreen::emptyText)
      .method("Close", &PWLeaderboardScreen::Close);
}

void PWLeaderboardScreen::start() {
  auto boards = find<PWGooglePlayServices>();
  if (!boards) return;
  if (auto* list = levelsList.lock()) fill(*list, boards->leaderboard_id_1);
  if (auto* list = bitsList.lock()) fill(*list, boards->leaderboard_id_2);
}

void PWLeaderboardScreen::fill(engine::SceneObject& list, const std::string& board) {
  auto* service = services().get<platform::GameServices>();
  const auto rows = service ? service->topScores(board, rowsShown) : std::vector<platform::BoardRow>{};
  // A missing service and an empty board both end in one row showing emptyText. Its rank of 0 is
  // what addRow() reads as the placeholder sign, leaving rank and score blank.
  if (rows.empty()) {
    addRow(list, platform::BoardRow{0, emptyText, 0, false}, 0);
    return;
  }
  for (size_t i = 0; i < rows.size(); ++i) addRow(list, rows[i], static_cast<int>(i));
}

void PWLeaderboardScreen::addRow(engine::SceneObject& list, const platform::BoardRow& row, int index) {
  auto copy = engine().instantiate(rowTemplate, {}, {1, 0, 0, 0}, &list);
  auto* o = copy.lock();
  if (!o) return;
  // The place follows the index in the list, not the rank, so equal ranks don't overlap: with a
  // spacing of 104, index 2 sits at -208.
  if (auto* layout = o->getComponent<engine::LayoutRect>()) layout->anchoredPosition.y = -rowSpacing * static_cast<float>(index);
  const bool placeholder = row.rank == 0;
  const glm::vec4* text = row.isPlayer ? &playerTextColor : nullptr;
  setBoardText(*o, "Rank", placeholder ? "" : std::to_string(row.rank), text);
  setBoardText(*o, "Name", row.name, text);
  setBoardText(*o, "Score", placeholder ? "" : std::to_string(row.score), text);
  if (auto* back = o->getComponent<engine::Image>(); back && row.isPlayer) back->color = playerRowColor;
}

void PWLeaderboardScreen::Close() {
  PressFeedback::ClickAndVibrate(*this);
  engine().destroy(object());
}

}  // namespace game
