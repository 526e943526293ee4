// The template reader, through a file as the game reads it: the input is a template in a data
// folder whose other templates are the game's, instantiated once it builds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"

namespace fs = std::filesystem;

namespace {
std::string dataDir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerGameComponents();
    dataDir = (fs::temp_directory_path() / ("tamberlo-fuzz-template-" + std::to_string(::getpid())))
                  .string();
    fs::remove_all(dataDir);
    fs::create_directories(fs::path(dataDir) / "scenes");
    fs::create_directories(fs::path(dataDir) / "templates");
    for (const auto& e : fs::directory_iterator(fs::path(engine::gameDataDir()) / "templates"))
        fs::create_symlink(fs::absolute(e.path()),
                           fs::path(dataDir) / "templates" / e.path().filename());
    std::atexit([] { fs::remove_all(dataDir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(fs::path(dataDir) / "templates" / "Fuzz.json",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Engine engine;  // a fresh process state: no template is cached from the last input
    engine.setDataDir(dataDir);
    engine::BuiltObjects built;
    std::string error;
    if (!engine::buildTemplate(dataDir, "Fuzz", built, error)) return 0;
    if (!engine::instantiate("Fuzz")) {
        std::fprintf(stderr, "a template that builds does not instantiate\n");
        std::abort();
    }
    return 0;
}
