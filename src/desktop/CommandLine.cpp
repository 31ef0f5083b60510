#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace desktop {

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wobblet";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/wobblet";
  return "wobblet-data";
}

std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode) {
  Options o;
  std::string dataDir;
  CLI::App app{"Wobblet: send every bit onto the spinning ring without two of them touching."};
  app.add_flag("--headless", o.headless, "Play without a window");
  app.add_option("--data-dir", dataDir, "Folder of the stored settings (default: $XDG_DATA_HOME/wobblet)");
  app.add_option("--resources", o.resources, "Folder of the game's resources");
  app.add_flag("--log", o.log, "Write the game's log lines to stderr (also WOBBLET_LOG=1)");
  app.add_flag("--debug", o.debug, "Turn on every component's debug logging");
  app.add_flag("--print-settings", o.printSettings, "Print every stored setting as JSON and exit");
  app.add_option("--level", o.level, "Play this level instead of the stored one")->check(CLI::Range(1, 1000));
  app.add_option("--taps", o.taps, "Tap at these seconds after the round starts (headless)")->delimiter(',');
  app.add_option("--fps", o.fps, "Frames per second of a headless run")->check(CLI::Range(1.f, 1000.f));
  app.add_option("--max-seconds", o.maxSeconds, "Stop a headless run after this long")->check(CLI::Range(0.1f, 3600.f));
  app.add_option("--width", o.width, "Width of the window or picture in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height, "Height of the window or picture in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--frames", o.frames, "Draw this many frames off-screen (implies --headless)")->check(CLI::Range(1, 1000000));
  app.add_option("--screenshot-every", o.screenshotEvery, "Write every Kth drawn frame as a PNG")->check(CLI::Range(0, 1000000));
  app.add_option("--out", o.out, "Folder for the frame PNGs (default: frames)");
  app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display between frames");
  app.add_flag("--print-fps", o.printFps, "Print the frames drawn each second");
  app.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame, "Stop once the first frame is drawn");
  std::vector<std::string> touchTexts;
  app.add_option("--touch", touchTexts, "Off-screen runs: touch the picture at T:X:Y (seconds, pixels from the top-left)")
      ->check([](const std::string& t) {
        float a, x, y;
        char rest;
        return std::sscanf(t.c_str(), "%f:%f:%f%c", &a, &x, &y, &rest) == 3 ? std::string() : "expected T:X:Y";
      });
  std::vector<std::string> dragTexts;
  app.add_option("--drag", dragTexts,
                 "Off-screen runs: drag a finger from X1:Y1 to X2:Y2 over S seconds from T, as T:X1:Y1:X2:Y2:S")
      ->check([](const std::string& t) {
        float v[6];
        char rest;
        return std::sscanf(t.c_str(), "%f:%f:%f:%f:%f:%f%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &rest) == 6 && v[5] > 0.f
                   ? std::string()
                   : "expected T:X1:Y1:X2:Y2:S with S > 0";
      });
  std::string platformName = "android";
  app.add_option("--platform", platformName, "The platform the game plays the part of")
      ->check(CLI::IsMember({"android", "ios", "editor", "other"}));
  app.add_flag("--autoplay", o.autoplay, "Let the game tap by itself");
  app.add_option("--config-url", o.configUrl, "Fetch the remote configuration from this address (http, https or file)")
      ->check([](const std::string& url) -> std::string {
        for (const char* scheme : {"http://", "https://", "file://"})
          if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return "";
        return "the address must start with http://, https:// or file://";
      });
  app.add_option("--rounds", o.rounds, "Stop after this many rounds")->check(CLI::Range(1, 1000000));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  }
  o.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
  platform::parsePlatform(platformName, o.platform);
  for (const std::string& t : touchTexts) {
    Options::ScriptedTouch touch{};
    std::sscanf(t.c_str(), "%f:%f:%f", &touch.at, &touch.x, &touch.y);
    o.touches.push_back(touch);
  }
  for (const std::string& t : dragTexts) {
    Options::ScriptedDrag drag{};
    std::sscanf(t.c_str(), "%f:%f:%f:%f:%f:%f", &drag.at, &drag.x1, &drag.y1, &drag.x2, &drag.y2, &drag.seconds);
    o.drags.push_back(drag);
  }
  if (const char* env = std::getenv("WOBBLET_LOG"); env && std::string(env) == "1") o.log = true;
  return o;
}

}  // namespace desktop
