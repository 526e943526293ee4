#pragma once
// A picture of the running engine's scene as a PNG, drawn by SDL's software renderer: it needs
// no display, so the simulator and tests can take one on a server.
#include <string>

namespace backend {

class ShapeTable;

// Draws the current state at width x height pixels and writes it to path. The shapes are the
// given table, else the engine data folder's shapes.json (none: sprites are left out). False
// with the reason; nothing is written then.
bool saveScreenshot(const std::string& path, int width, int height, std::string& error,
                    const ShapeTable* shapes = nullptr);

}  // namespace backend
