#pragma once
#include <string_view>

namespace game {

// The sign-up's e-mail test: the whole text matches the newsletter's address pattern, with
// \w as any Unicode letter, digit or underscore. Text that is not valid UTF-8 fails, and so
// does text longer than a mail address can be (254 bytes), so that no input, however long
// or crafted, can hold the frame; a match limit guards the rest.
bool IsEmailAddress(std::string_view text);

}  // namespace game
