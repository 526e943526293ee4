#pragma once
// The player's comfort setting, read by what shakes or flashes. It changes only what is shown,
// never the play: the same objects are made and the same random numbers drawn either way.
namespace comfort {

// Stored as 1 (on) or 0; off when missing.
constexpr const char* kReducedMotionPrefKey = "pref_reduced_motion";

// No camera shake, no white-outs or flashes, softer particles. Read every frame, so quietly.
bool reducedMotion();

}  // namespace comfort
