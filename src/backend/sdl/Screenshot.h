#pragma once
// A picture of the running engine's scene as a PNG, drawn by SDL's software renderer: it needs
// no display, so the simulator and tests can take one on a server.
#include <string>

struct SDL_Surface;

namespace backend {

class ShapeTable;

// Writes the surface to path as a PNG through engine::writeFileAtomically: a failed write never
// leaves half a picture behind, and only a regular file is replaced. False with the reason.
bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);

// Draws the current state at width x height pixels and writes it to path. The shapes are the
// given table, else the engine data folder's shapes.json (none: sprites are left out). False
// with the reason; nothing is written then.
bool saveScreenshot(const std::string& path, int width, int height, std::string& error,
                    const ShapeTable* shapes = nullptr);

}  // namespace backend
