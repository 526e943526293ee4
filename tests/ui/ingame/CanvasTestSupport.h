#pragma once
// Canvases built in code: a root with a Canvas and the controller, labels and images below it.
#include <string>

#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/AudioController.h"
#include "platform/storage/Prefs.h"
#include "progression/Scorekeeping.h"

namespace canvas_test {

template <class C>
C* makeCanvas(const std::string& name) {
    engine::GameObject* root = engine::createObject(name);
    root->addComponent<engine::Canvas>();
    return root->addComponent<C>();
}

template <class G>
G* child(engine::Component* parent, const std::string& name) {
    return engine::createObject(name, &parent->transform())->addComponent<G>();
}

// A level scene's scorekeeper for world w, level l, started (its reset runs in the first frame).
inline Scorekeeping* startLevel(engine::Engine& e, int world, int level) {
    engine::createObject("Audio")->addComponent<engine::AudioController>();
    auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
    keeper->worldNumber = world;
    keeper->levelNumber = level;
    e.frame();
    return keeper;
}

// Frames of 1/60 s in which t seconds pass.
inline int framesFor(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

}  // namespace canvas_test
