/*
 * Turns a platform's name into its enum value by exact, case-sensitive match, leaving `out`
 * untouched when refused.
 */
#include "platform/Environment.h"

namespace platform {

bool parsePlatform(const std::string& text, Platform& out) {
  if (text == "android") out = Platform::Android;
  else if (text == "ios") out = Platform::IOS;
  else if (text == "editor") out = Platform::Editor;
  else if (text == "other") out = Platform::Other;
  else return false;
  return true;
}

}  // namespace platform
