/*
 * Swings a bloom's threshold away from its standard value and back, in an endless coroutine. start
 * decides once whether it runs at all: without a bloom, or with one that is off and not to be
 * switched on, no flicker begins.
 */
#include "presentation/BloomFlickerScript.h"

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reset.h"
#include "platform/media/Bloom.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"

namespace {
// Goes up with each flicker started, so that two of them get different seeds; the reset hook
// returns it to 1, so the seeds repeat after a reset.
std::uint64_t nextFlickerSeed = 1;
engine::ResetHook flickerSeedReset([] { nextFlickerSeed = 1; });
}  // namespace

void BloomFlickerScript::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("standardBloom", standardBloom);
    v.field("minBloom", minBloom);
    v.field("maxBloom", maxBloom);
    v.field("minFlickerInterval", minFlickerInterval);
    v.field("maxFlickerInterval", maxFlickerInterval);
    v.field("switchOn", switchOn);
}

void BloomFlickerScript::start() {
    bloom = getComponent<engine::BloomEffect>();
    if (!bloom)
        if (engine::Camera* camera = engine::Camera::main())
            bloom = camera->getComponent<engine::BloomEffect>();
    if (!bloom) return;
    if (switchOn) bloom->setEnabled(true);
    if (!bloom->enabled()) return;
    bloom->threshold = standardBloom;
    random_.seed(nextFlickerSeed++);
    startCoroutine(flicker());
}

void BloomFlickerScript::ChangeFlicker(float val) {
    if (bloom) bloom->threshold = val;
}

engine::Task BloomFlickerScript::flicker() {
    auto change = [this](float v) { ChangeFlicker(v); };
    for (;;) {
        // Up, then down: each a pause, a swing out and a swing back.
        for (const float peak : {maxBloom, minBloom}) {
            co_await engine::waitSeconds(random_.range(minFlickerInterval, maxFlickerInterval));
            engine::tweens().value(standardBloom, peak, FLICKER_DURATION, change, gameObject());
            co_await engine::waitSeconds(FLICKER_DURATION);
            // The swing back is not waited for, so it runs during the next pause: with pauses of
            // 1.5 to 3 seconds the threshold rests for 1 to 2.5. An interval below
            // FLICKER_DURATION would let two swings overlap.
            engine::tweens().value(peak, standardBloom, FLICKER_DURATION, change, gameObject());
        }
    }
}
