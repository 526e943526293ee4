#pragma once
// The clocks of the frame loop, as the game reads them.
#include <cstdint>

namespace engine {

enum class ClockMode {
    RealTime,    // desktop: frame time measured, frames of at most maximumDeltaTime
    FixedFrames  // headless: every frame lasts exactly 1/60 s, so runs repeat exactly
};

struct Time {
    float deltaTime = 0.0f;  // scaled; the fixed step length inside fixedUpdate
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;  // scaled game clock; the fixed clock inside fixedUpdate
    float unscaledTime = 0.0f;
    float fixedTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;  // -1: the platform's default (60 on the desktop)
    int vSyncCount = 1;
};

// Slack when a clock is compared with a deadline: both are sums of decimals in double precision,
// which may land an ulp apart; a real frame is never this short.
constexpr double kDeadlineSlack = 1e-9;
inline bool deadlineReached(double clock, double deadline) {
    return clock >= deadline - kDeadlineSlack;
}

Time& time();

}  // namespace engine
