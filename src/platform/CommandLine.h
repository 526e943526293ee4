#pragma once
// Values the programs' command lines share, parsed one way for all of them.
#include <string>

namespace engine {

// The largest window or screen side a program accepts, in pixels.
constexpr int kMaxScreenSide = 8192;

// "WxH" with each side a whole number from 1 to kMaxScreenSide ("1280x720"). False with a message
// naming the expected form; width and height are then left as they were.
bool parseSize(const std::string& text, int& width, int& height, std::string& error);

}  // namespace engine
