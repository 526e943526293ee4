/*
 * Reads whole files into strings and picks the folder the game's data comes from.
 */
#include "platform/Files.h"

#include <fstream>
#include <sstream>

#include "platform/Engine.h"

namespace engine {

bool readTextFile(const std::string& path, std::string& out, std::string& error) {
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

std::string gameDataDir() {
    std::string dir;
    if (Engine::exists()) dir = Engine::get().dataDir();
#ifdef TAMBERLO_SOURCE_DATA
    // Reached with an empty dir when no engine exists or its folder is unset.
    if (dir.empty()) dir = TAMBERLO_SOURCE_DATA;
#endif
    return dir.empty() ? std::string("data") : dir;
}

}  // namespace engine
