#pragma once
#include <string_view>

// The game's readers of outside input, each fed any bytes at all. Each returns normally
// whatever the bytes are: a crash, a hang, a leak, a sanitizer report or an exception other
// than the reader's own refusal is a fault. The fuzzers (tools/fuzz/FuzzMain.cpp) call them with
// generated input; tests/fuzz replays every input that once found a fault. Those that return a
// bool say whether the input was accepted (true) or refused as the reader refuses bad input.
namespace fuzzing {

// A template, scene or level file: parsed as the loader parses it, with the game's types and
// the real resources for what it copies, then put into a scene for two frames and destroyed.
bool dataFile(std::string_view bytes);
// The settings document "Json/PWStore.json", read by the components that read it.
void settingsDocument(std::string_view bytes);
// A remote-configuration server's answer body, and a Retry-After header of the same bytes.
bool remoteConfigAnswer(std::string_view bytes);
// The sign-up's e-mail test.
bool emailTest(std::string_view bytes);

}  // namespace fuzzing
