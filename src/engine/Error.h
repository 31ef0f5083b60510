#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Misuse of the engine from game code (a none reference used, a bad resource path).
// Thrown into the component's call and caught there by the engine, never ending the game.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A data file that cannot be used: the message names the file and the key at fault.
class LoadError : public Error {
 public:
  using Error::Error;
};

}  // namespace engine
