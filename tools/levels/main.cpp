// wobblet_levels: turns the level table into the game's level templates.
#include <CLI/CLI.hpp>
#include <iostream>

#include "levels/LevelTemplate.h"

int main(int argc, char** argv) {
  // The defaults are built from a path fixed at compile time, so they do not depend on the working
  // directory.
  const std::filesystem::path source = WOBBLET_SOURCE_DIR;
  std::string table = (source / "tools/levels/levels.txt").string();
  std::string out = (source / "resources/PW/PWPrefabs/Levels").string();
  CLI::App app{"Writes the level templates PWBITSL<n>.json from the level table"};
  app.add_option("--table", table, "the level table")->capture_default_str();
  app.add_option("--out", out, "folder for the templates")->capture_default_str();
  // The macro returns from main on --help or a bad option, so nothing is read or written then.
  CLI11_PARSE(app, argc, argv);
  try {
    // All rows are read before the first template is written, so a table that fails to load leaves
    // the folder untouched.
    const auto rows = leveldesign::readLevelTable(table);
    leveldesign::writeLevelTemplates(rows, out);
    std::cout << "wrote " << rows.size() << " levels to " << out << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
