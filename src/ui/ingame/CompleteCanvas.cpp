/*
 * Shows the end-of-game totals and runs the confetti, and tells the rest of the game through
 * static Scorekeeping state that this screen is up. Waking installs a hook that finds a canvas and
 * shows it; the showing hook then turns on the animation, camera and particles and fills the
 * labels. hideComplete undoes the visible part and clears the shared flag. The emitter follows the
 * main camera on each update, whether or not the screen is showing.
 */
#include "ui/ingame/CompleteCanvas.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/Level.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"

namespace {
// How far in front of the main camera the confetti falls, and how high above its centre it
// starts, in world units.
constexpr float kConfettiDepth = 900.0f;
constexpr float kConfettiHeight = 320.0f;

// Looks the canvas up when called, so the hook holds no pointer to a particular instance. The
// result tells the caller whether there was a canvas to show.
bool showCompletion() {
    CompleteCanvas* canvas = engine::findObjectOfType<CompleteCanvas>();
    if (!canvas) return false;
    canvas->showCanvas(true);
    return true;
}
}  // namespace

void CompleteCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("ps", ps);
    v.field("particleCam", particleCam);
    v.field("message", message);
    v.field("stars", stars);
    v.field("totalStars", totalStars);
    v.field("achievements", achievements);
    v.field("totalAchievements", totalAchievements);
}

void CompleteCanvas::registerOperations() {
    engine::registerOperation<CompleteCanvas>("hideComplete", &CompleteCanvas::hideComplete);
}

void CompleteCanvas::awake() {
    CanvasController::awake();
    // The scorekeeper shows this canvas when the game is completed.
    Scorekeeping::showCompleteCanvas = showCompletion;
}

void CompleteCanvas::onDestroy() {
    // The hook stays while another completion canvas (the next scene's) is there to answer it.
    if (engine::Engine::exists())
        for (CompleteCanvas* other : engine::findObjectsOfType<CompleteCanvas>(true))
            if (other != this) return;
    // Reached when no other completion canvas exists, or when the engine is already gone and
    // cannot be searched.
    Scorekeeping::showCompleteCanvas = nullptr;
}

void CompleteCanvas::start() {
    // No confetti until the canvas is shown, whatever the scene set on the particle system.
    emit(false);
}

// Switching off ends emission without stopping the system; switching on also calls play, in case
// it is not running.
void CompleteCanvas::emit(bool on) {
    if (engine::ParticleSystem* p = ps.get()) {
        p->emissionEnabled = on;
        if (on) p->play();
    }
}

CompleteCanvas::Totals CompleteCanvas::countProgress() {
    Totals totals;
    WorldsManager& catalogue = WorldsManager::Instance();
    for (int world = 1; world <= 2; ++world) {
        for (int level = 1; level <= 8; ++level) {
            const Level* l = catalogue.GetLevelInWorld(world, level);
            if (!l) continue;
            // Only the exact values score. Records of 200, 400 and 250 give 1 + 3 + 0 = 4 stars.
            switch (l->record()) {
                case 200:
                    totals.stars += 1;
                    break;
                case 300:
                    totals.stars += 2;
                    break;
                case 400:
                    totals.stars += 3;
                    break;
                default:
                    break;
            }
            // Counted apart from the stars, so a level with no star still adds its saved
            // achievements.
            for (bool saved : l->savedAchievements()) totals.achievements += saved ? 1 : 0;
        }
    }
    return totals;
}

void CompleteCanvas::onShowingCanvas() {
    if (engine::Animator* a = animator.get()) a->setBool("show", true);
    if (engine::Camera* cam = particleCam.get()) cam->setEnabled(true);
    emit(true);
    // While this is set, the game menu's step neither opens nor hides the menu, which leaves the
    // screen to this canvas.
    Scorekeeping::showingCompleteScreen = true;
    if (engine::TextLabel* t = message.get())
        t->text = LocalizationManager::GetString("GameCompleted");
    const Totals totals = countProgress();
    if (engine::TextLabel* t = stars.get()) t->text = std::to_string(totals.stars);
    if (engine::TextLabel* t = achievements.get()) t->text = std::to_string(totals.achievements);
    // Both totals are 2 worlds x 8 levels x 3, and must change together with the loops in
    // countProgress.
    if (engine::TextLabel* t = totalStars.get()) t->text = "48";
    if (engine::TextLabel* t = totalAchievements.get()) t->text = "48";
}

// The same switches as in onShowingCanvas, turned back. Clearing the flag lets the game menu
// manage its own showing again.
void CompleteCanvas::hideComplete() {
    if (engine::Animator* a = animator.get()) a->setBool("show", false);
    emit(false);
    if (engine::Camera* cam = particleCam.get()) cam->setEnabled(false);
    Scorekeeping::showingCompleteScreen = false;
}

void CompleteCanvas::update() {
    keepConfettiInView();
}

// The confetti are world particles: their emitter rides with the main camera so that they fall
// across the screen wherever the level has left the view.
void CompleteCanvas::keepConfettiInView() {
    engine::ParticleSystem* p = ps.get();
    const engine::Camera* cam = engine::Camera::main();
    if (!p || !cam) return;
    const engine::Vec3 at = cam->transform().position();
    // A camera at (10, 0, -900) puts the emitter at (10, 320, 0).
    p->transform().setPosition({at.x, at.y + kConfettiHeight, at.z + kConfettiDepth});
}
