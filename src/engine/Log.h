#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One line "<Class> - <message>" per call. Output to stderr starts off, as the game ships with
// platform logging silenced; --log turns it on. A capture list lets tests read every line.
class Log {
 public:
  void write(const std::string& line);
  void write(const std::string& owner, const std::string& message) { write(owner + " - " + message); }
  // Something the player or maintainer must hear of even with output off: a data file that
  // cannot be used, a round that cannot be played. Logged as usual, then handed to onProblem.
  void problem(const std::string& owner, const std::string& message);

  bool outputEnabled = false;
  std::function<void(const std::string&)> onProblem;  // the front end says it, once per call
  std::vector<std::string>* capture = nullptr;
};

}  // namespace engine
