#pragma once
// Sprite sheets: resources under data/sprites/ that list the sprites of one look.
//   data/sprites/<resource>.json: { "sprites": [ { "name": "body", ... }, ... ] }
// A sprite of a sheet is called "<resource>/<name>", so the same picture in two sheets shares
// the part after the last '/'.
#include <map>
#include <string>

namespace engine {

using SpriteSheet = std::map<std::string, std::string>;  // name in the sheet -> sprite

// The sheet, read once per process state. A missing or broken sheet is reported once (with the
// file and the JSON path) and has no sprites.
const SpriteSheet& loadSpriteSheet(const std::string& resource);

// "Characters/Ninja/body" -> "body".
std::string nameInSheet(const std::string& sprite);

}  // namespace engine
