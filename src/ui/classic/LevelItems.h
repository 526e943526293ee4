#pragma once
// The level items of the classic level selects: a sword that rises with the level's progress, or
// a pair of flags. Both show the number, the stars, the saved achievements and the record.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/legacy/GUIElement.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class TextLabel;
class TweenPosition;
}  // namespace engine
class Level;

// What a level item shows, read from the level's record.
struct LevelItemState {
    enum class Type : std::int32_t { Playing = 1, Victory = 2 };
    Type type = Type::Playing;
    int record = 0;
    int stars = 0;
    std::array<bool, 3> achievements{};
    std::string progress;  // the record and "%"

    static LevelItemState of(const Level& level);
    // How far the sword rises above its start: progress, a win, stars and achievements.
    float swordRaise() const;
};

class LevelItem : public GUIElement {
  public:
    engine::Ref<engine::TextLabel> levelNumberLabel;
    engine::Ref<engine::TextLabel> progressLabel;
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    engine::Ref<engine::Image> achievement1;
    engine::Ref<engine::Image> achievement2;
    engine::Ref<engine::Image> achievement3;
    engine::Ref<engine::Image> button;

    Level* level = nullptr;  // the catalogue's

    void describe(engine::FieldVisitor& v) override;
    virtual void SetLevel(Level& l);
    // The item's press and its achievements press, passed to the world view above it.
    void OnFlagTapped();
    void OnSubFlagTapped();

  protected:
    LevelItemState state_;
};

class LevelSword : public LevelItem {
  public:
    using LevelType = LevelItemState::Type;
    static constexpr const char* kSwordSprite = "sverdON";
    static constexpr const char* kScabbardSprite = "slireON";
    static constexpr const char* kButtonSprite = "play";

    engine::Ref<engine::GameObject> achievementsContainer;
    engine::Ref<engine::GameObject> starContainer;
    engine::Ref<engine::Image> katanaSprite;
    engine::Ref<engine::Image> scabbardSprite;
    engine::Ref<engine::TweenPosition> swordTween;
    engine::Ref<engine::TweenPosition> scabbardTween;
    LevelType type = LevelType::Playing;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void SetLevel(Level& l) override;
};

class LevelFlag : public LevelItem {
  public:
    using LevelFlagType = LevelItemState::Type;

    engine::Ref<engine::Image> upperFlag;
    engine::Ref<engine::Image> lowerFlag;
    LevelFlagType type = LevelFlagType::Playing;

    void describe(engine::FieldVisitor& v) override;
    void SetLevel(Level& l) override;
};

void registerLevelItems(engine::ComponentRegistry& registry);
