// The scene reader: JSON text to unregistered objects, templates from the game's data folder.
// A scene that builds is saved and must build again from what was saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"

namespace {
engine::Engine* engineForObjects = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerGameComponents();
    engineForObjects = new engine::Engine();
    engineForObjects->setDataDir(TAMBERLO_SOURCE_DATA);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string dataDir = engineForObjects->dataDir();
    nlohmann::json doc;
    std::string error;
    if (!engine::parseJson(text, doc, error)) return 0;
    engine::BuiltObjects built;
    if (!engine::buildSceneJson(doc, "fuzz.json", dataDir, built, error)) return 0;

    const nlohmann::json saved = engine::saveScene(built.roots);
    engine::BuiltObjects again;
    if (!engine::buildSceneJson(saved, "saved.json", dataDir, again, error)) {
        std::fprintf(stderr, "a saved scene does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
