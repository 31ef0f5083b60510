/*
 * Turns the program's arguments into Options in two stages. While CLI11 parses, validators check
 * each value, and those needing more work are kept as text in SwitchTexts. Only after the whole
 * line has passed does applyTexts convert that text, relying on the validators having accepted it.
 * Bad switches end in a message and an exit code instead of Options.
 */
#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "desktop/SwitchValues.h"

namespace desktop {

// A variable that is set but empty counts as unset. With neither variable, the folder is relative
// to the working directory.
std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wobblet";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/wobblet";
  return "wobblet-data";
}

namespace {

// What the switches hold as text until they are checked and turned into Options.
struct SwitchTexts {
  std::string dataDir;
  std::string out;
  std::string platformName = "android";
  std::vector<std::string> touches;
  std::vector<std::string> drags;
};

// CLI11 reads an empty string as success and anything else as the error to show, so the lambda
// returns textValue's complaint first and its own after.
CLI::Validator touchValue() {
  return CLI::Validator(
      [](std::string& t) -> std::string {
        if (auto asText = textValue()(t); !asText.empty()) return asText;
        return decimalNumbers(t, ':', 3) ? "" : "expected T:X:Y in decimal numbers, got \"" + t + "\"";
      },
      "T:X:Y", "Touch");
}

CLI::Validator dragValue() {
  return CLI::Validator(
      [](std::string& t) -> std::string {
        if (auto asText = textValue()(t); !asText.empty()) return asText;
        const auto v = decimalNumbers(t, ':', 6);
        // Index 5 is S, the length of the drag: 1:100:200:300:400:0.5 passes, and the same with 0
        // at the end is refused.
        return v && (*v)[5] > 0.0 ? "" : "expected T:X1:Y1:X2:Y2:S in decimal numbers with S > 0, got \"" + t + "\"";
      },
      "T:X1:Y1:X2:Y2:S", "Drag");
}

CLI::Validator configAddress() {
  return CLI::Validator(
      [](std::string& url) -> std::string {
        if (auto asText = textValue()(url); !asText.empty()) return asText;
        for (const char* scheme : {"http://", "https://", "file://"})
          if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return "";
        return "the address must start with http://, https:// or file://";
      },
      "URL", "Address");
}

void addPlaySwitches(CLI::App& app, Options& o, SwitchTexts& texts) {
  app.add_flag("--headless", o.headless, "Play without a window");
  app.add_option("--data-dir", texts.dataDir, "Folder of the stored settings (default: $XDG_DATA_HOME/wobblet)")
      ->transform(pathValue());
  app.add_option("--resources", o.resources, "Folder of the game's resources")->transform(pathValue());
  app.add_flag("--log", o.log, "Write the game's log lines to stderr (also WOBBLET_LOG=1)");
  app.add_flag("--debug", o.debug, "Turn on every component's debug logging");
  app.add_flag("--print-settings", o.printSettings, "Print every stored setting as JSON and exit");
  app.add_option("--level", o.level, "Play this level instead of the stored one")->transform(wholeNumberIn(1, 1000));
  // The delimiter splits 1,2.5,4 into three values, and each is checked against the range. Their
  // order is checked after parsing, by requireRisingTaps.
  app.add_option("--taps", o.taps, "Tap at these seconds after the round starts, earliest first (headless)")
      ->delimiter(',')
      ->transform(numberIn(0.0, 3600.0));
  app.add_option("--fps", o.fps, "Frames per second of a headless run")->transform(numberIn(1.0, 1000.0));
  app.add_option("--max-seconds", o.maxSeconds, "Stop a headless run after this long")->transform(numberIn(0.1, 3600.0));
  app.add_option("--platform", texts.platformName, "The platform the game plays the part of")
      ->transform(textValue())
      ->check(CLI::IsMember({"android", "ios", "editor", "other"}));
  app.add_flag("--autoplay", o.autoplay, "Let the game tap by itself");
  app.add_option("--config-url", o.configUrl, "Fetch the remote configuration from this address (http, https or file)")
      ->transform(configAddress());
  app.add_option("--rounds", o.rounds, "Stop after this many rounds")->transform(wholeNumberIn(1, 1000000));
}

void addDrawingSwitches(CLI::App& app, Options& o, SwitchTexts& texts) {
  app.add_option("--width", o.width, "Width of the window or picture in pixels")->transform(wholeNumberIn(64, 8192));
  app.add_option("--height", o.height, "Height of the window or picture in pixels")->transform(wholeNumberIn(64, 8192));
  app.add_option("--frames", o.frames, "Draw this many frames off-screen (implies --headless)")
      ->transform(wholeNumberIn(1, 1000000));
  app.add_option("--screenshot-every", o.screenshotEvery, "Write every Kth drawn frame as a PNG")
      ->transform(wholeNumberIn(0, 1000000));
  app.add_option("--out", texts.out, "Folder for the frame PNGs (default: frames)")->transform(pathValue());
  app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display between frames");
  app.add_flag("--print-fps", o.printFps, "Print the frames drawn each second");
  app.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame, "Stop once the first frame is drawn");
  app.add_flag("--full-repaint", o.fullRepaint, "Paint every frame whole instead of only what changed");
  app.add_flag("--print-first-frame", o.printFirstFrame,
               "Print the wall-clock time (ns since 1970) at which the first round frame was drawn");
  app.add_option("--touch", texts.touches, "Off-screen runs: touch the picture at T:X:Y (seconds, pixels from the top-left)")
      ->transform(touchValue());
  app.add_option("--drag", texts.drags,
                 "Off-screen runs: drag a finger from X1:Y1 to X2:Y2 over S seconds from T, as T:X1:Y1:X2:Y2:S")
      ->transform(dragValue());
}

// A stream prints 1.5 where std::to_string would print 1.500000, which keeps the error message
// readable.
std::string tapTime(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// Taps are played in the order given, each when its time has come: a time before the one
// ahead of it would wait for that one and fire late, so the list must rise.
void requireRisingTaps(const std::vector<double>& taps) {
  for (size_t i = 1; i < taps.size(); ++i)
    if (taps[i] < taps[i - 1])
      throw CLI::ValidationError("--taps", "the times must be in order, earliest first, but " + tapTime(taps[i]) +
                                               " comes after " + tapTime(taps[i - 1]));
}

// Must run only after a successful parse: the results of decimalNumbers are dereferenced without a
// check because touchValue and dragValue have already accepted the same strings.
void applyTexts(const SwitchTexts& texts, Options& o) {
  o.dataDir = texts.dataDir.empty() ? defaultDataDir() : std::filesystem::path(texts.dataDir);
  // Without --out, the default already in Options stays.
  if (!texts.out.empty()) o.out = texts.out;
  platform::parsePlatform(texts.platformName, o.platform);
  for (const std::string& t : texts.touches) {
    const auto v = *decimalNumbers(t, ':', 3);
    o.touches.push_back({float(v[0]), float(v[1]), float(v[2])});
  }
  for (const std::string& t : texts.drags) {
    const auto v = *decimalNumbers(t, ':', 6);
    // The duration moves from last place on the command line to second here: 1:100:200:300:400:0.5
    // is stored as 1, 0.5, 100, 200, 300, 400.
    o.drags.push_back({float(v[0]), float(v[5]), float(v[1]), float(v[2]), float(v[3]), float(v[4])});
  }
}

}  // namespace

std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode) {
  return parseCommandLine(argc, argv, exitCode, std::cerr);
}

// Returns nothing when the program should stop, with exitCode set for both help and errors; on
// success exitCode is left untouched.
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode, std::ostream& errors) {
  Options o;
  SwitchTexts texts;
  CLI::App app{"Wobblet: send every bit onto the spinning ring without two of them touching."};
  addPlaySwitches(app, o, texts);
  addDrawingSwitches(app, o, texts);
  try {
    app.parse(argc, argv);
    // Inside the try block so that its ValidationError, a kind of ParseError, is reported like any
    // other bad switch.
    requireRisingTaps(o.taps);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    errors << "wobblet: " << e.what() << "\nRun with --help for every switch.\n";
    exitCode = kBadSwitches;
    return std::nullopt;
  }
  applyTexts(texts, o);
  // The variable can only turn logging on: any value but exactly 1 leaves the --log switch's
  // choice as it is.
  if (const char* env = std::getenv("WOBBLET_LOG"); env && std::string(env) == "1") o.log = true;
  return o;
}

}  // namespace desktop
