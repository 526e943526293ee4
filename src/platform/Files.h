#pragma once
// Reading the game's data files.
#include <string>

namespace engine {

// The whole file as text; false with "<path>: cannot be read".
bool readTextFile(const std::string& path, std::string& out, std::string& error);

// The folder the game's data comes from: the running engine's, else the checkout the program
// was built from, else "data".
std::string gameDataDir();

}  // namespace engine
