/*
 * Watches the scorekeeper's static state after every frame and turns it into a report of one
 * attempt. watchAttempt() hooks an AttemptWatcher into the simulation; afterFrame() waits for a
 * started scorekeeper, copies the state through read(), and freezes the copy once the game moves
 * on. The frozen copy is what toJson() writes and what the optional stop condition looks at.
 */
#include "progression/AttemptOutcome.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/Scorekeeping.h"

// Victory is tested first because both flags can be set: a runner that dies after the win must not
// turn the result into "gameOver".
std::string AttemptOutcome::result() const {
    if (victory) return "victory";
    if (gameover) return "gameOver";
    return "running";
}

// The ordered JSON type keeps the keys in the order they are inserted, so moving a line here
// changes the layout of the report.
nlohmann::ordered_json AttemptOutcome::toJson() const {
    nlohmann::ordered_json j;
    j["result"] = result();
    j["victory"] = victory;
    j["gameOver"] = gameover;
    j["percent"] = percent;
    j["stars"] = stars;
    j["score"] = score;
    j["record"] = record;
    j["newRecord"] = newRecord;
    j["achievements"] = achievements;
    j["endFrame"] = endFrame;
    j["transitionAsked"] = transitionAsked;
    j["log"] = log;
    return j;
}

std::function<bool()> AttemptWatcher::afterAttemptScreenUp;

// Overwrites the whole copy except endFrame and transitionAsked, which afterFrame() keeps itself.
// Without a level or its achievements all three results are false.
void AttemptWatcher::read() {
    outcome_.victory = Scorekeeping::victory;
    outcome_.gameover = Scorekeeping::gameover;
    outcome_.percent = Scorekeeping::percent;
    outcome_.stars = Scorekeeping::stars;
    outcome_.score = Scorekeeping::score;
    outcome_.record = Scorekeeping::getRecordInt();
    outcome_.newRecord = Scorekeeping::record;
    const Level* level = Scorekeeping::currentLevel;
    outcome_.achievements = level && level->levelAchievements
                                ? level->levelAchievements->GetAchievementAccomplishments()
                                : std::array<bool, 3>{};
    outcome_.log = Scorekeeping::logLines();
}

void AttemptWatcher::afterFrame(engine::Engine& engine) {
    if (frozen_) return;
    Scorekeeping* current = Scorekeeping::Instance();
    if (!seen_) {
        if (!current || !current->started()) return;  // the attempt has not begun yet
        keeper_ = current;
        seen_ = true;
        // The counter is remembered as a baseline, so transitions asked for before this attempt do
        // not count as its own.
        transitionsAtStart_ = Scorekeeping::transitionsAsked();
    }
    // When a new scene has replaced the attempt's, the statics still hold the attempt: the new
    // scorekeeper resets them when it starts, never before the frame after the load.
    const bool replaced = current != keeper_.get();
    // Read before the freeze is decided, so the frame that brings the transition is still part of
    // the outcome.
    read();
    // endFrame is still 0 only the first time the attempt is seen as ended; later frames, which
    // may add a game over to a victory, leave it alone.
    if (outcome_.ended() && outcome_.endFrame == 0) {
        outcome_.endFrame = engine.time().frameCount;
    }
    if (outcome_.ended()) {
        const bool screenUp = afterAttemptScreenUp && afterAttemptScreenUp();
        if (screenUp || Scorekeeping::transitionsAsked() != transitionsAtStart_)
            outcome_.transitionAsked = true;
    }
    // A replaced scorekeeper closes the watch even if the attempt never ended, for instance when
    // the level is reloaded midway.
    if (replaced) outcome_.transitionAsked = true;
    if (outcome_.transitionAsked) frozen_ = true;
}

// The callbacks share ownership of the watcher, so it outlives this function for as long as the
// simulation holds one of them.
void watchAttempt(engine::Simulation& sim, bool untilEnd) {
    auto watcher = std::make_shared<AttemptWatcher>();
    sim.addFrameHook([watcher](engine::Engine& engine) { watcher->afterFrame(engine); });
    if (untilEnd) sim.addStopCondition([watcher] { return watcher->outcome().transitionAsked; });
    // Without a started scorekeeper the "attempt" key is left out altogether rather than filled
    // with default values.
    sim.addReporter([watcher](nlohmann::ordered_json& report) {
        if (watcher->attemptSeen()) report["attempt"] = watcher->outcome().toJson();
    });
}
