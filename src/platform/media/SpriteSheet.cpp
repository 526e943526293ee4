#include "platform/media/SpriteSheet.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace engine {

namespace {
std::map<std::string, SpriteSheet>& sheetCache() {
    static std::map<std::string, SpriteSheet> cache;
    return cache;
}
ResetHook sheetCacheReset([] { sheetCache().clear(); });

bool readSheet(const std::string& resource, const std::string& path, SpriteSheet& out) {
    std::string text, error;
    if (!readTextFile(path, text, error)) {
        log().warning("sprite sheet " + resource + " not found at " + path);
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        log().error(path + ": not valid JSON");
        return false;
    }
    const auto sprites = doc.is_object() ? doc.find("sprites") : doc.end();
    if (!doc.is_object() || sprites == doc.end() || !sprites->is_array()) {
        log().error(path + ": /sprites: expected an array of sprites");
        return false;
    }
    SpriteSheet sheet;
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const nlohmann::json& s = (*sprites)[i];
        const auto name = s.is_object() ? s.find("name") : s.end();
        if (!s.is_object() || name == s.end() || !name->is_string() ||
            name->get<std::string>().empty()) {
            log().error(path + ": /sprites/" + std::to_string(i) +
                        "/name: expected a non-empty string");
            return false;
        }
        const std::string n = name->get<std::string>();
        sheet[n] = resource + "/" + n;
    }
    out = std::move(sheet);
    return true;
}
}  // namespace

const SpriteSheet& loadSpriteSheet(const std::string& resource) {
    const std::string path = gameDataDir() + "/sprites/" + resource + ".json";
    auto& cache = sheetCache();
    auto it = cache.find(path);
    if (it == cache.end()) {
        SpriteSheet sheet;
        readSheet(resource, path, sheet);
        it = cache.emplace(path, std::move(sheet)).first;
    }
    return it->second;
}

std::string nameInSheet(const std::string& sprite) {
    const std::size_t slash = sprite.rfind('/');
    return slash == std::string::npos ? sprite : sprite.substr(slash + 1);
}

}  // namespace engine
