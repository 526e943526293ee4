#pragma once
// The one written form of scene and template files, so that a change to a scene reads as a
// small diff: two spaces of indent, one member a line, and a short array or object (one whose
// members are plain values or arrays of them, like a position, a colour or a short component)
// on one line when that line stays within kSceneFormatWidth columns. Keys keep the order they
// are written in, and every number and string keeps its text exactly as written.
#include <string>

namespace engine {

constexpr int kSceneFormatWidth = 100;

// The canonical form of JSON text, ending in one newline. False with "JSON-PATH: message" when
// the text is not JSON; out is left alone then.
bool formatSceneJson(const std::string& text, std::string& out, std::string& error);

}  // namespace engine
