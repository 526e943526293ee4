/*
 * Loads the lists of sprite names from the game's data directory and keeps them in a cache keyed
 * by file path. A first request reads and checks the JSON, and later ones return the cached map.
 * The cache is emptied by a reset hook, so references handed out before a reset must not be used
 * after it.
 */
#include "platform/media/SpriteSheet.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/DataReader.h"
#include "platform/storage/Files.h"

namespace engine {

namespace {
std::map<std::string, SpriteSheet>& sheetCache() {
    static std::map<std::string, SpriteSheet> cache;
    return cache;
}
ResetHook sheetCacheReset([] { sheetCache().clear(); });

// Fills a local sheet and moves it to out only when every entry passed, so a broken file leaves
// out untouched.
bool readSheet(const std::string& resource, const std::string& path, SpriteSheet& out) {
    data::Document doc;
    if (!doc.open(path)) {
        // A sheet that is not there is only a warning; one that is there but broken an error.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            log().warning("sprite sheet " + resource + " not found at " + path);
        else
            log().error(doc.error());
        return false;
    }
    const data::Value root = doc.root();
    SpriteSheet sheet;
    bool ok = root.has("sprites") && root["sprites"].isArray();
    if (!ok) doc.fail("/sprites", "expected an array of sprites");
    ok = ok && root["sprites"].eachElement([&](std::size_t, const data::Value& s) {
        // The order matters: the kind and presence tests must come before the string is fetched.
        if (!s.isObject() || !s.has("name") || !s["name"].json().is_string() ||
            s["name"].json().get<std::string>().empty())
            return doc.fail(s.path() + "/name", "expected a non-empty string");
        const std::string n = s["name"].json().get<std::string>();
        // Sprite "body" of resource "Characters/Ninja" maps to "Characters/Ninja/body".
        sheet[n] = resource + "/" + n;
        return true;
    });
    if (!ok) {
        log().error(doc.error());
        return false;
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
        // The result is ignored on purpose: a failed sheet is cached empty, so the file is not
        // read and logged again on each request.
        readSheet(resource, path, sheet);
        it = cache.emplace(path, std::move(sheet)).first;
    }
    // Map entries stay in place when others are added, so the reference survives further loads.
    return it->second;
}

std::string nameInSheet(const std::string& sprite) {
    const std::size_t slash = sprite.rfind('/');
    return slash == std::string::npos ? sprite : sprite.substr(slash + 1);
}

}  // namespace engine
