#pragma once
// Covers the screen before a scene change and uncovers it after: a full-screen fade, or a circle
// that grows over the screen followed by the fade. One lives for the whole process, made from its
// template the first time a screen asks for it.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class UITransitionController : public engine::Component {
  public:
    enum class TransitionType : std::int32_t { FullScreenFade = 0, CircularFade = 1 };
    enum class TransitionDirection : std::int32_t { FadeOut = 0, FadeIn = 1 };

    static constexpr const char* kTemplate = "classic/UITransitionControllerPrefab";
    static constexpr const char* kObjectName = "UITransitionController";

    engine::Ref<engine::GameObject> fullScreenFade;
    engine::Ref<engine::GameObject> circularScreenFade;
    TransitionType transitionType = TransitionType::FullScreenFade;
    TransitionDirection transitionDirection = TransitionDirection::FadeIn;
    std::string sceneToTransitionTo;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;

    static void FadeOutAndLoadScene(const std::string& scene, TransitionType type);
    static void FadeIn(TransitionType type);
    // The controller of the loaded scenes, made from the template when there is none.
    static UITransitionController* Instance();

  private:
    void resetOverlays();
    engine::Task fullScreenFadeOut();
    engine::Task fullScreenFadeIn();
    engine::Task circularFadeOut();
    engine::Task circularFadeIn();
    float alphaDuration() const;
    float scaleDuration() const;
    void playAlpha(bool forward) const;
    void playScale(bool forward) const;
};
