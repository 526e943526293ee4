/*
 * Polls the static state of Scorekeeping and EndlessRun on each update and passes it on to labels
 * and animator parameters; nothing here changes the score. An endless level first swaps the
 * percentage and stars for the distance, then the jump counter is refreshed, then the percentage
 * text and the animators. Each label has a private copy of the value it last displayed, so its
 * string is rebuilt only when that value changes. Object references are checked before use, so a
 * scene may leave pieces out.
 */
#include "ui/ingame/ScoreCanvas.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "progression/AchievementRules.h"
#include "progression/EndlessRun.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"

using SK = Scorekeeping;

// The shown* members are left out because they only mirror what the labels currently hold.
void ScoreCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("scoreText", scoreText);
    v.field("scoreValue", scoreValue);
    v.field("starValue", starValue);
    v.field("debugDontUseScorekeepingValues", debugDontUseScorekeepingValues);
    v.field("percent", percent);
    v.field("newRecord", newRecord);
    v.field("star1", star1);
    v.field("star2", star2);
    v.field("star3", star3);
    v.field("distanceText", distanceText);
    v.field("jumps", jumps);
    v.field("jumpsText", jumpsText);
}

void ScoreCanvas::onShowingCanvas() {
    setCanvasEnabled(true);
}

// Safe to repeat every frame: objects are switched only when their active state differs, and the
// text is rebuilt only for a new distance. The cache starts at -1, so a distance of 0 is still
// written the first time.
void ScoreCanvas::showEndless() {
    auto hide = [](engine::Component* c) {
        if (c && c->gameObject()->activeSelf()) c->gameObject()->setActive(false);
    };
    hide(scoreText.get());
    hide(star1.get());
    hide(star2.get());
    hide(star3.get());
    engine::TextLabel* label = distanceText.get();
    if (!label) return;
    if (!label->gameObject()->activeSelf()) label->gameObject()->setActive(true);
    if (EndlessRun::distance != shownDistance_) {
        label->text = std::to_string(EndlessRun::distance) + " " +
                      LocalizationManager::GetString("MetresUnit");
        shownDistance_ = EndlessRun::distance;
    }
}

// The target stays -1 unless a rule of this level demands a jump count; 0 is a valid demand. If
// several rules have one, the last wins.
void ScoreCanvas::showJumps() {
    const Level* level = SK::currentLevel;
    int target = -1;
    if (level && !level->endless)
        if (const auto* rules = achievementRules(level->worldNumber, level->levelNumber))
            for (const AchievementRule& r : *rules)
                if (r.demand.jumps >= 0) target = r.demand.jumps;
    engine::GameObject* panel = jumps.get();
    // A target of 0 or more is found only through a non-null level, so the dereference behind the
    // && is sound.
    const bool shown = target >= 0 && level->levelAchievements;
    if (panel && panel->activeSelf() != shown) panel->setActive(shown);
    if (!shown || !jumpsText) return;
    const LevelAchievements& a = *level->levelAchievements;
    // Both runners count towards one total: 3 and 2 jumps against a target of 8 read 5/8.
    const int made = a.firstNinjaJumps + a.secondNinjaJumps;
    if (made == shownJumps_) return;
    shownJumps_ = made;
    jumpsText->text = LocalizationManager::GetString("Jumps") + ": " + std::to_string(made) + "/" +
                      std::to_string(target);
}

void ScoreCanvas::update() {
    if (SK::currentLevel && SK::currentLevel->endless && distanceText) showEndless();
    showJumps();
    // With the debug flag set, scoreValue and starValue keep the values given from outside.
    if (!debugDontUseScorekeepingValues) {
        scoreValue = engine::roundHalfEvenToInt(SK::percent);
        starValue = SK::stars;
    }
    if (engine::TextLabel* label = scoreText.get()) {
        if (scoreValue != shownScore_) {
            label->text = std::to_string(scoreValue) + "%";
            shownScore_ = scoreValue;
        }
    }
    if (canvasEnabled()) {
        engine::Animator* p = percent.get();
        if (SK::readyToRestart || SK::showingCompleteScreen) {
            if (p) {
                p->setInteger("score", 0);
                p->setInteger("stars", 0);
                p->setBool("dead", true);
            }
            if (engine::Animator* r = newRecord.get()) r->setBool("NewRecord", false);
        } else {
            if (p) {
                p->setInteger("score", scoreValue);
                p->setBool("dead", SK::gameover);
                p->setInteger("stars", SK::stars);
                p->setBool("victory", SK::victory);
            }
            // Star i lights once starValue exceeds i: a value of 2 lights the first two. A game
            // over puts out all three.
            engine::Animator* stars[3] = {star1.get(), star2.get(), star3.get()};
            for (int i = 0; i < 3; ++i)
                if (stars[i]) stars[i]->setBool("star", starValue > i && !SK::gameover);
        }
    }
    if (engine::Animator* r = newRecord.get())
        r->setInteger("Score", engine::roundHalfEvenToInt(SK::percent) + SK::stars);
}
