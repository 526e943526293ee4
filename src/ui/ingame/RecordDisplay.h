#pragma once
// The stored record of the current level as the pause and record canvases show it: a percentage
// while the level is unfinished, the stars (and no percentage) once it has been won.
#include <string>

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

// Sets value to "N%" for a record up to 100 and empty above, and enables star i (1..3) for a
// record of at least 100 + 100 i. Returns the record.
int showStoredRecord(engine::TextLabel* value, engine::Image* star1, engine::Image* star2,
                     engine::Image* star3);
std::string recordValueText(int record);
