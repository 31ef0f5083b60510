/*
 * Reads the chapter document and answers which chapter a level is in and what colour a recipe
 * gives. load() fetches the text and hands the JSON to parse(), which checks it from the top down.
 * The first fault stops the reading and yields an empty Chapters with the reason in problem, so a
 * document is taken whole or not at all. Lookups then go from chapterOf() to chapter(), and mix()
 * turns a palette entry into a colour.
 */
#include "round/Chapters.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace game {

namespace {

// "colour1" … "colour10" to 1 … 10; 0 for anything else.
int themeNumber(const nlohmann::json& j) {
  if (!j.is_string()) return 0;
  const std::string text = j.get<std::string>();
  const std::string stem = "colour";
  // At most two characters may follow the stem, which keeps n below 100. "colour07" gives 7, while
  // "colour11" reaches 11 and ends as 0.
  if (text.rfind(stem, 0) != 0 || text.size() == stem.size() || text.size() > stem.size() + 2) return 0;
  int n = 0;
  for (size_t i = stem.size(); i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    n = n * 10 + (text[i] - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

bool readRecipe(const nlohmann::json& j, Chapters::ColourRecipe& out, std::string& problem) {
  if (j.is_string()) {
    out.colour = themeNumber(j);
  } else if (j.is_object()) {
    out.colour = themeNumber(j.value("colour", nlohmann::json()));
    out.towards = themeNumber(j.value("towards", nlohmann::json()));
    const auto amount = j.value("amount", nlohmann::json(0.0));
    if (!amount.is_number() || amount.get<double>() < 0.0 || amount.get<double>() > 1.0) {
      problem = "a mix's amount must be a number from 0 to 1";
      return false;
    }
    out.amount = amount.get<float>();
    // themeNumber() gives 0 for a missing name and for a bad one, so contains() tells no mix from
    // a wrong one.
    if (j.contains("towards") && out.towards == 0) {
      problem = "\"towards\" must name a theme colour, colour1 to colour10";
      return false;
    }
  }
  if (out.colour == 0) problem = "a colour must name a theme colour, colour1 to colour10";
  return out.colour != 0;
}

bool readHint(const nlohmann::json& j, Chapters::Chapter& out, std::string& problem) {
  // readChapter() passes null for an absent hint, so having none is valid.
  if (j.is_null()) return true;
  if (!j.is_object() || !j.value("title", nlohmann::json()).is_string() || !j.value("text", nlohmann::json()).is_string()) {
    problem = "a hint is an object with a \"title\" and a \"text\"";
    return false;
  }
  out.hint = Chapters::Hint{j["title"].get<std::string>(), j["text"].get<std::string>()};
  return true;
}

bool readChapter(const nlohmann::json& j, Chapters::Chapter& out, std::string& problem) {
  if (!j.is_object()) {
    problem = "a chapter is an object";
    return false;
  }
  const auto palette = j.value("palette", nlohmann::json::object());
  if (!palette.is_object()) {
    problem = "\"palette\" is an object of role to colour";
    return false;
  }
  for (const auto& [role, value] : palette.items()) {
    Chapters::ColourRecipe recipe;
    if (!readRecipe(value, recipe, problem)) {
      // Each caller puts its place in front, as in: chapter 2: palette "wall": and then the
      // reason.
      problem = "palette \"" + role + "\": " + problem;
      return false;
    }
    out.palette[role] = recipe;
  }
  return readHint(j.value("hint", nlohmann::json()), out, problem);
}

}  // namespace

Chapters Chapters::parse(const nlohmann::json& document, std::string& problem) {
  Chapters result;
  if (!document.is_object() || !document.value("chapters", nlohmann::json()).is_array()) {
    problem = "expected an object with a \"chapters\" list";
    return {};
  }
  const auto per = document.value("levelsPerChapter", nlohmann::json(10));
  // The minimum of 1 keeps chapterOf() from dividing by zero.
  if (!per.is_number_integer() || per.get<int64_t>() < 1 || per.get<int64_t>() > 1000) {
    problem = "\"levelsPerChapter\" must be a whole number from 1 to 1000";
    return {};
  }
  result.levelsPerChapter_ = per.get<int>();
  const auto& list = document["chapters"];
  if (list.size() > 1000) {
    problem = "more than 1000 chapters";
    return {};
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Chapter chapter;
    if (!readChapter(list[i], chapter, problem)) {
      problem = "chapter " + std::to_string(i + 1) + ": " + problem;
      return {};
    }
    result.chapters_.push_back(std::move(chapter));
  }
  return result;
}

Chapters Chapters::load(engine::Engine& engine) {
  std::string problem;
  auto text = engine.resources().readFile(kDocument, &problem);
  if (!text) {
    engine.log().problem("Chapters", std::string(kDocument) + ": " + (problem.empty() ? "missing" : problem));
    return {};
  }
  // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
  const auto document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    engine.log().problem("Chapters", std::string(kDocument) + ": not JSON");
    return {};
  }
  Chapters chapters = parse(document, problem);
  if (!problem.empty()) engine.log().problem("Chapters", std::string(kDocument) + ": " + problem);
  return chapters;
}

std::optional<int> Chapters::chapterOf(int level) const {
  // Integer division rounds towards zero, so without this check level 0 would give -1 / 10 = 0,
  // the first chapter. With ten levels to a chapter, level 10 gives 9 / 10 = 0 and level 11 gives
  // 1.
  if (level < 1) return std::nullopt;
  const int index = (level - 1) / levelsPerChapter_;
  if (index >= count()) return std::nullopt;
  return index;
}

// The pointer leads into chapters_, so it must not outlive this object or a change to its list.
const Chapters::Chapter* Chapters::chapter(int index) const {
  return index >= 0 && index < count() ? &chapters_[static_cast<size_t>(index)] : nullptr;
}

glm::vec4 Chapters::mix(const ColourRecipe& recipe, const std::array<glm::vec4, 10>& theme) {
  auto at = [&](int n) { return n >= 1 && n <= 10 ? theme[static_cast<size_t>(n - 1)] : glm::vec4(0.f, 0.f, 0.f, 1.f); };
  const glm::vec4 base = at(recipe.colour);
  if (recipe.towards == 0) return base;
  // Blends all four components, alpha included: 0.2 towards 0.6 by 0.25 gives 0.3.
  return base + (at(recipe.towards) - base) * recipe.amount;
}

}  // namespace game
