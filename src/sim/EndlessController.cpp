/*
 * Keeps a set of existing pieces circulating ahead of the runners. Each unpaused fixed step first
 * marks and counts the free pieces, then places some of them beyond lastComponent, which each
 * placed piece becomes in turn. The static count of moves feeds the pieces' own random selection.
 * Without lastComponent pieces are still marked but none is moved.
 */
#include "sim/EndlessController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"
#include "platform/scene/Fields.h"
#include "sim/EndlessComponent.h"
#include "sim/FunGridManager.h"
#include "sim/PhysicsComponent.h"

std::int32_t EndlessController::repositions = 0;

namespace {
engine::ResetHook endlessReset([] { EndlessController::resetStatics(); });
}

void EndlessController::resetStatics() {
    repositions = 0;
}

void EndlessController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("endlessComponents", endlessComponents);
    v.field("lastComponent", lastComponent);
    v.field("lastNinja", lastNinja);
}

void EndlessController::start() {
    endlessComponents.clear();
    for (EndlessComponent* c : engine::findObjectsOfType<EndlessComponent>())
        endlessComponents.emplace_back(c);
    // The count is static and outlives the controller, so a new run would otherwise start with the
    // previous run's range.
    repositions = 0;
    if (!lastComponent)
        engine::log().warning("EndlessController: no lastComponent; the track is not recycled");
    if (!lastNinja)
        engine::log().warning("EndlessController: no lastNinja; no piece is ever left behind");
}

void EndlessController::fixedUpdate() {
    if (FunGridManager::paused) return;
    recycle();
}

void EndlessController::recycle() {
    const PhysicsComponent* runner = lastNinja.get();
    int n = 0;
    for (const auto& ref : endlessComponents) {
        EndlessComponent* piece = ref.get();
        if (!piece) continue;
        // The flag lasts until the piece is placed again, so a free piece is counted without a
        // position test. One at x 1000 with width 800 becomes free once the runner is beyond 2300.
        if (piece->free) {
            ++n;
        } else if (runner && runner->transform().position().x >
                                 piece->transform().position().x + piece->width + kFreeBehind) {
            piece->free = true;
            ++n;
        }
    }
    if (!lastComponent) return;
    // Destroyed pieces still occupy list slots, so a draw can hit a null reference and is then
    // repeated.
    const int count = static_cast<int>(endlessComponents.size());
    // At least two of the three free pieces are drawable (only the list's last is never drawn),
    // so the draw below always ends.
    while (n >= 3) {
        EndlessComponent* piece = nullptr;
        while (!piece) {
            EndlessComponent* drawn =
                endlessComponents[static_cast<std::size_t>(engine::random().range(0, count - 1))]
                    .get();
            if (drawn && drawn->free) piece = drawn;
        }
        const EndlessComponent& last = *lastComponent;
        const engine::Vec3 end = last.transform().position();
        engine::Random& rng = engine::random();
        // A last piece at x 1000 with width 800 puts this one between 1900 and 2000. The height is
        // absolute, so it does not drift from piece to piece.
        const float x = end.x + last.width + rng.range(100.0f, 200.0f);
        const float y = rng.range(90.0f, 190.0f);
        piece->transform().setPosition({x, y, end.z});
        // Its platforms and obstacles are children: the registry re-files them all now.
        FunGridManager::trackMoved(piece->transform());
        // Runs after the move, so the elements are re-filed at their new place, and before the
        // increment, so the draw uses the count without this move.
        piece->togglings();
        piece->free = false;
        repositions += 1;
        lastComponent = piece;
        // Counted down without a rescan: five free pieces give three moves and leave two.
        n -= 1;
    }
}
