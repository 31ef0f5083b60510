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

  bool outputEnabled = false;
  std::vector<std::string>* capture = nullptr;
};

}  // namespace engine
