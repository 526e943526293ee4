#pragma once
// The referee's companion on the endless track: the distance the front runner has covered since
// the start, and the best distance, kept in the preference store under its own key, apart from
// the level records. It gives the scorekeeper an endless level to referee (no right-hand end for
// the camera), and when the scorekeeper's game over has ended the run it stores a new best once.
// The state is static so that the game menu canvas can read it after the run.
#include <cstdint>

#include "platform/core/Component.h"
#include "progression/Level.h"

class EndlessRun : public engine::Component {
  public:
    static constexpr const char* BEST_PREF_KEY = "endless_best";

    // Whole world units the front runner is beyond its start place, the furthest it got.
    static std::int32_t distance;
    // The best distance stored (read at the start of each run, raised when a run beats it).
    static std::int32_t best;
    // The run that just ended beat the best.
    static bool newBest;
    // A run is being scored (false once the game over ended it).
    static bool running;
    // The level the scorekeeper referees during an endless run: world 1's look and music,
    // flagged endless.
    static Level endlessLevel;

    void awake() override;
    void start() override;
    void update() override;

    // The best distance stored, 0 when none.
    static std::int32_t storedBest();

    static void resetStatics();

  private:
    void finish();
};
