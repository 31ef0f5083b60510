/*
 * Parses data-file JSON and turns the parser's failures into a LoadError naming the file. The
 * parser reports each event to a JsonPosition, whose stack of open lists and objects gives the key
 * to name when an exception cuts the parse short.
 */
#include "engine/data/DataJson.h"

#include <vector>

#include "engine/Error.h"
#include "engine/data/DataLimits.h"

namespace engine {

namespace {

using nlohmann::json;

// Where the parser stands, kept from the parser's events so that an error can name the key.
class JsonPosition {
 public:
  bool onEvent(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // Checked before the push, so the stack never grows past the limit; the throw ends the
        // parse.
        if (levels_.size() >= DataLimits::kMaxJsonDepth)
          throw LoadError(pointer() + ": nested deeper than " + std::to_string(DataLimits::kMaxJsonDepth) + " levels");
        levels_.push_back({event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key: levels_.back().key = parsed.get<std::string>(); break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        // A closed list or object counts as one finished entry of the level around it.
        nextEntry();
        break;
      case json::parse_event_t::value: nextEntry(); break;
    }
    return true;
  }

  // A JSON pointer to the value being read: "/children/0/position/2".
  std::string pointer() const {
    std::string at;
    // The count of finished entries is the index of the current one: after two values of a list,
    // the third is read at index 2.
    for (const Level& l : levels_) at += "/" + (l.isList ? std::to_string(l.entries) : l.key);
    return at.empty() ? "/" : at;
  }

 private:
  struct Level {
    bool isList;
    size_t entries;
    std::string key;
  };
  void nextEntry() {
    if (!levels_.empty()) ++levels_.back().entries;
  }
  std::vector<Level> levels_;
};

}  // namespace

json parseDataJson(const std::string& file, const std::string& text) {
  JsonPosition position;
  try {
    return json::parse(text, [&](int, json::parse_event_t event, json& parsed) { return position.onEvent(event, parsed); });
  } catch (const LoadError& e) {
    // The message already starts with the pointer, so only the file is added.
    throw LoadError(file + ": " + e.what());
  } catch (const json::parse_error& e) {
    throw LoadError(file + ": malformed JSON at byte " + std::to_string(e.byte) + " (" + position.pointer() +
                    "): " + e.what());
  } catch (const json::out_of_range& e) {
    throw LoadError(file + ": " + position.pointer() + ": number out of range: " + e.what());
  } catch (const json::exception& e) {
    throw LoadError(file + ": " + position.pointer() + ": " + e.what());
  }
}

}  // namespace engine
