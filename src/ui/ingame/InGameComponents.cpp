/*
 * Binds the in-game interface classes to the names they are registered under. Components go into
 * the registry passed in, state behaviours into the engine's own registry, and the canvases with
 * button operations register those themselves. It also installs the callback through which
 * AttemptWatcher learns that the screen after an attempt is up.
 */
#include "ui/ingame/InGameComponents.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "progression/AttemptOutcome.h"
#include "progression/Scorekeeping.h"
#include "ui/CanvasController.h"
#include "ui/ingame/AboutCanvas.h"
#include "ui/ingame/AccomplishmentBanner.h"
#include "ui/ingame/AchievementsCanvas.h"
#include "ui/ingame/AchievementsCurtain.h"
#include "ui/ingame/AnchoredPositionTweener.h"
#include "ui/ingame/ColorTweener.h"
#include "ui/ingame/CompleteCanvas.h"
#include "ui/ingame/CountdownCanvas.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/ingame/GameMenuStates.h"
#include "ui/ingame/IntroCanvas.h"
#include "ui/ingame/PauseCanvas.h"
#include "ui/ingame/RecordCanvas.h"
#include "ui/ingame/ScaleTweener.h"
#include "ui/ingame/ScoreCanvas.h"

void registerInGameComponents(engine::ComponentRegistry& registry) {
    registry.add<CanvasController>("CanvasController");
    registry.add<GameMenuCanvas>("GameMenuCanvas");
    registry.add<CountdownCanvas>("CountdownCanvas");
    registry.add<ScoreCanvas>("ScoreCanvas");
    registry.add<PauseCanvas>("PauseCanvas");
    registry.add<RecordCanvas>("RecordCanvas");
    registry.add<IntroCanvas>("IntroCanvas");
    registry.add<CompleteCanvas>("CompleteCanvas");
    registry.add<AchievementsCanvas>("AchievementsCanvas");
    registry.add<AchievementsCurtain>("AchievementsCurtain");
    registry.add<AccomplishmentBanner>("AccomplishmentBanner");
    registry.add<AboutCanvas>("AboutCanvas");
    // The base NewUITweener is not added: its tween is pure virtual, so it cannot be instantiated.
    registry.add<AnchoredPositionTweener>("AnchoredPositionTweener");
    registry.add<ScaleTweener>("ScaleTweener");
    registry.add<ColorTweener>("ColorTweener");

    // State behaviours are not components, so they have a registry of their own rather than the
    // one passed in.
    auto& behaviours = engine::behaviourRegistry();
    behaviours.add<GameMenuOn>("GameMenuOn");
    behaviours.add<ReloadScene>("ReloadScene");
    behaviours.add<GameMenuAnimOutToAnotherScene>("GameMenuAnimOutToAnotherScene");

    // PauseCanvas and RecordCanvas both register an operation called pauseClick, each with its own
    // class as the template argument.
    AchievementsCanvas::registerOperations();
    GameMenuCanvas::registerOperations();
    PauseCanvas::registerOperations();
    RecordCanvas::registerOperations();
    CompleteCanvas::registerOperations();

    // An attempt is over for the simulator, the solver and the replays when the player sees it so.
    AttemptWatcher::afterAttemptScreenUp = [] {
        // Looked up at each call instead of captured, so the callback holds no pointer to a menu
        // that may since have been destroyed. With no menu the answer rests on
        // showingCompleteScreen alone.
        const GameMenuCanvas* menu = engine::findObjectOfType<GameMenuCanvas>();
        return (menu && menu->showing) || Scorekeeping::showingCompleteScreen;
    };
}
