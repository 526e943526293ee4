#pragma once
// The older interface's "3, 2, 1, go" before the game runs on.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameMenuButton;

class ResumeCountdown : public engine::Component {
  public:
    static constexpr float preWait = 0.3f;
    static constexpr float timePer = 0.5f;
    static constexpr int num = 4;

    engine::Ref<GameMenuButton> three;
    engine::Ref<GameMenuButton> two;
    engine::Ref<GameMenuButton> one;
    engine::Ref<GameMenuButton> go;
    bool done = true;
    float countDownInSeconds = 0.0f;

    // Called in order of registration when the countdown ends. A key registers once.
    struct Completion {
        const void* key = nullptr;
        std::function<void()> fn;
    };
    std::vector<Completion> OnCompletionDelegate;
    void addCompletion(const void* key, std::function<void()> fn);
    void removeCompletion(const void* key);

    void describe(engine::FieldVisitor& v) override;
    void update() override;

    void Show();
};
