/*
 * Turns the front runner's x into a percentage of the way from startX to endX, passes it to
 * Scorekeeping and tells both runners when the level is over. start() pairs the runners and places
 * the record marker; update() does nothing while either runner is missing. The tutorial takes its
 * own path, with a victory set near the end and no record marker. The restart count and last
 * camera position are static, so they outlast a single level object.
 */
#include "progression/NinjaLevel.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/Fields.h"
#include "presentation/FunCam.h"
#include "presentation/SoundManager.h"
#include "progression/LevelRunner.h"
#include "progression/RecordIndicator.h"
#include "progression/Scorekeeping.h"

std::int32_t NinjaLevel::restarts = 0;
engine::Vec3 NinjaLevel::lastCam{};

namespace {
engine::ResetHook ninjaLevelReset([] { NinjaLevel::resetStatics(); });
}

void NinjaLevel::resetStatics() {
    restarts = 0;
    lastCam = {};
}

void NinjaLevel::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("startX", startX);
    v.field("endX", endX);
    v.field("ninja1", ninja1);
    v.field("ninja2", ninja2);
    v.field("funCam", funCam);
    v.field("rekordIndikator", rekordIndikator);
    v.field("tutorialLevel", tutorialLevel);
    v.field("c", c);
    v.field("colorPos", colorPos);
}

float NinjaLevel::recordMarkerX(float startX, float endX, int record) {
    // A record outside 1 to 99 has no place within the level, so its marker goes far off to the
    // left. With startX -5000 and endX 5000, a record of 25 gives -5000 + 25 * 10000 / 100 =
    // -2500.
    if (record <= 0 || record >= 100) return -10000.0f;
    // Multiplied before dividing, in single precision, so the marker lands where it always did.
    return startX + static_cast<float>(std::min(100, record)) * (endX - startX) / 100.0f;
}

void NinjaLevel::start() {
    restarts += 1;

    const auto runners = engine::findObjectsOfType<LevelRunner>();
    if (runners.size() == 2) {
        // The runners' own rule, which holds once one of them has taken its start place.
        const bool firstLeads = LevelRunner::firstFoundLeads(*runners[0], *runners[1]);
        ninja1 = firstLeads ? runners[0] : runners[1];
        ninja2 = firstLeads ? runners[1] : runners[0];
    } else {
        engine::log().warning("NinjaLevel: the level needs two runners, found " +
                              std::to_string(runners.size()));
    }

    if (endX == startX) {
        // The span would divide by zero and read as 100 % the moment the leader moves.
        engine::log().error("NinjaLevel: startX and endX are both " + std::to_string(startX) +
                            "; the level has no span and its progress is not measured");
    }

    Scorekeeping::tutorialLevel = tutorialLevel;
    funCam = engine::findObjectOfType<FunCam>();
    if (tutorialLevel) SoundManager::PlayTutorialMusic();

    rekordIndikator = engine::Engine::get().find("RecordIndicator");
    if (!rekordIndikator || tutorialLevel) return;
    engine::Transform& marker = rekordIndikator->transform();
    engine::Vec3 p = marker.position();
    // Only x is computed; the marker keeps the height and depth the scene gave it.
    p.x = recordMarkerX(startX, endX, Scorekeeping::getRecordInt());
    marker.setPosition(p);
}

float NinjaLevel::progressOf(const LevelRunner& runner) const {
    const float x = runner.transform().position().x;
    // Callers must make sure endX differs from startX, as update() does. With a span from -5000 to
    // 5000, x 0 gives 50, and positions outside the span are held at 0 or 100.
    return std::min(100.0f, std::max(0.0f, (x - startX) * 100.0f / (endX - startX)));
}

void NinjaLevel::update() {
    if (!ninja1 || !ninja2) return;
    const bool hasSpan = endX != startX;  // see start()
    if (hasSpan && tutorialLevel) {
        updateTutorialProgress();
    } else if (hasSpan) {
        updateProgress();
    }
    // Not updated during the intro pause, so until then it still holds the camera position from
    // the previous attempt.
    if (!ninja1->intropause && funCam) lastCam = funCam->transform().position();
    // Set again every frame, so a different value set elsewhere lasts only until the next update.
    if (tutorialLevel && funCam) funCam->maxSpeed = 30.0f;
}

void NinjaLevel::updateProgress() {
    LevelRunner& n1 = *ninja1;
    LevelRunner& n2 = *ninja2;
    const bool held = n1.intropause || n2.intropause;
    if (!held && !n1.dead && !n2.dead) {
        // Measured only while both runners live, so the death of either one freezes the
        // percentage.
        const float p = progressOf(n1);
        Scorekeeping::setPercent(p);
        // The record must be passed, not equalled, after rounding half to even: at 42.5 a record
        // of 42 still stands, at 42.6 it falls.
        if (Scorekeeping::getRecordInt() < engine::roundHalfEvenToInt(p)) {
            // Searched by name only in the frames that pass the record.
            if (engine::GameObject* o = engine::Engine::get().find("RecordIndicator"))
                if (auto* marker = o->getComponent<RecordIndicator>()) marker->recordTaken();
        }
    }
    // The rear runner decides, so both are past the end: with endX 5000 it must get beyond 5400.
    // The test can hold for several frames, so levelCompleted() must bear repeated calls.
    if (!held && n2.transform().position().x > endX + 400.0f) {
        n2.levelCompleted();
        n1.levelCompleted();
    }
}

void NinjaLevel::updateTutorialProgress() {
    LevelRunner& n1 = *ninja1;
    LevelRunner& n2 = *ninja2;
    if (!n1.initialized) return;
    const float p = progressOf(n1);
    // Both bounds are exclusive. With a span from -5000 to 5000 this is x between 4000 and 4500;
    // from 95 up to 100 nothing more is set.
    if (p > 90.0f && p < 95.0f) {
        // The tutorial wins without the victory decision, so it stores nothing.
        Scorekeeping::victory = true;
        Scorekeeping::setPercent(100.0f);
    } else if (p >= 100.0f && !n1.levelIsCompleted && !n2.levelIsCompleted && !n1.dead &&
               !n2.dead) {
        // Reaching 100 exactly is enough because progressOf() caps there. Unlike the normal level,
        // this one waits for the front runner and checks that neither runner is already completed
        // or dead.
        n2.levelCompleted();
        n1.levelCompleted();
    }
}
