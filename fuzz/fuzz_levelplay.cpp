// A level map imported and then played for a few seconds with a few taps: what the importer
// lets through must build, and the level must run on it (a far point once reached the track
// grid only here). A map the importer takes but the scene reader refuses is a fault too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "MapLabel.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/TiledMap.h"
#include "platform/storage/Files.h"
#include "progression/LevelImporter.h"

namespace {

std::string scratch;  // this process's folder for the scene, the taps and the store

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerGameComponents();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tamberlo-fuzz-play-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    scratch = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    });
    std::string error;
    // Skip the intro, then jump each runner now and then once the run has begun.
    const std::string taps =
        "2 1 320 360 began\n3 1 320 360 ended\n250 0 960 360 began\n252 0 960 360 ended\n"
        "265 1 320 360 began\n267 1 320 360 ended\n280 0 960 360 began\n281 0 960 360 ended\n";
    if (!engine::writeTextFileAtomically(scratch + "/play.taps", taps, error)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    std::string error;
    if (!engine::parseJson(text, j, error)) return 0;
    engine::tiled::Map map;
    if (!engine::tiled::parseMap(j, "fuzz.tmj", map, error)) return 0;
    nlohmann::json scene;
    if (!importLevel(map, mapLabel(map), TAMBERLO_SOURCE_DATA, scene, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string sceneFile = scratch + "/LA1.json";
    if (!engine::writeTextFileAtomically(sceneFile, scene.dump(), error)) std::abort();
    std::filesystem::remove(scratch + "/prefs.json");
    engine::SimOptions options;
    options.scene = "LA1";
    options.scenePath = sceneFile;
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.frames = 300;
    options.prefsPath = scratch + "/prefs.json";
    options.tapsPath = scratch + "/play.taps";
    engine::Simulation sim(options);
    if (!sim.load(error)) {
        std::fprintf(stderr, "an imported map does not build: %s\n", error.c_str());
        std::abort();
    }
    sim.run();
    return 0;
}
