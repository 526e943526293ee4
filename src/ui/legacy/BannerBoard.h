#pragma once
// The record banners of the older interface: one of three shows at a time.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GUIElement;

class BannerBoard : public engine::Component {
  public:
    enum class BannerState : std::int32_t { Record = 0, NewRecord = 1, NewAchievement = 2 };

    engine::Ref<GUIElement> record;
    engine::Ref<GUIElement> newRecord;
    engine::Ref<GUIElement> newAchievement;
    BannerState currentState = BannerState::Record;  // not written by the game

    void describe(engine::FieldVisitor& v) override;
    void start() override { SetState(BannerState::Record); }

    void SetState(BannerState state);
    void Show();
    void Hide();
};
