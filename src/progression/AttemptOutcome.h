#pragma once
// The outcome of one attempt at a level as the simulator reports it: how far the runners got,
// the stars and the score, the stored record, the achievements met, how it ended and when, and
// the scorekeeper's log lines.
#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class Engine;
class Simulation;
}  // namespace engine
class Scorekeeping;

struct AttemptOutcome {
    bool victory = false;
    bool gameover = false;  // may follow a victory: a runner can still die after the end
    float percent = 0.0f;
    std::int32_t stars = 0;
    std::int32_t score = 0;
    std::int32_t record = 0;             // the level's stored record after the attempt
    bool newRecord = false;              // the attempt stored it
    std::array<bool, 3> achievements{};  // the level's three rules as judged at the end
    std::uint64_t endFrame = 0;          // the frame in which the attempt ended; 0 while it runs
    // The game has asked for what follows the end: a scene load, or its screen after an attempt
    // (the game menu, or the completion screen) is up.
    bool transitionAsked = false;
    std::vector<std::string> log;  // the scorekeeper's lines

    bool ended() const { return victory || gameover; }
    // "victory", "gameOver", or "running" while the attempt goes on.
    std::string result() const;
    nlohmann::ordered_json toJson() const;
};

// Follows an attempt frame by frame. The outcome is kept as it stands once the transition has
// been asked for, so a reload that starts the next attempt does not wipe it.
class AttemptWatcher {
  public:
    // Whether the screen that follows an attempt is up; set by the interface layer. Unset, or
    // in a scene without one, only a scene load ends the watch.
    static std::function<bool()> afterAttemptScreenUp;

    // Call after every frame.
    void afterFrame(engine::Engine& engine);
    const AttemptOutcome& outcome() const { return outcome_; }
    // A scorekeeper has started: the scene is a level.
    bool attemptSeen() const { return seen_; }

  private:
    void read();

    AttemptOutcome outcome_;
    engine::Ref<Scorekeeping> keeper_;  // the attempt's scorekeeper, once seen
    int transitionsAtStart_ = 0;
    bool seen_ = false;
    bool frozen_ = false;
};

// Puts the outcome of the simulated attempt in the simulator's report (as "attempt", when the
// scene is a level); with
// untilEnd the run stops once the attempt has ended and its transition has been asked for.
void watchAttempt(engine::Simulation& sim, bool untilEnd);
