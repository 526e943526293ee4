/*
 * Turns a level's saved record into what its menu item displays. SetLevel takes a snapshot through
 * LevelItemState::of, fills the shared labels and images, and the sword and flag versions then add
 * their own artwork from that snapshot. Presses travel the other way, from the item to the world
 * view above it in the hierarchy. Later changes to the record appear only after another SetLevel.
 */
#include "ui/classic/LevelItems.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/Level.h"
#include "ui/classic/ColorUtil.h"
#include "ui/classic/WorldItems.h"

using Type = LevelItemState::Type;

LevelItemState LevelItemState::of(const Level& level) {
    LevelItemState s;
    s.record = level.record();
    // The win threshold is inclusive: 99 is still Playing, 100 is Victory.
    s.type = s.record < 100 ? Type::Playing : Type::Victory;
    s.achievements = level.savedAchievements();
    s.stars = level.stars();
    // A won level's record also counts its stars (100 + 100 per star); the read-out is progress.
    s.progress = std::to_string(std::min(s.record, 100)) + "%";
    // A record of 40 reads "40%", and one of 300 reads "100%".
    return s;
}

// The first 10 comes with any progress, the second with a win. A record of 300 with 2 stars and 1
// achievement gives 10 + 10 + 30 + 15 = 65; with 3 stars and 3 achievements a won level reaches
// 110.
float LevelItemState::swordRaise() const {
    float raise = 0.0f;
    if (record > 0) raise += 10.0f;
    if (record >= 100) raise += 10.0f;
    raise += 15.0f * static_cast<float>(stars);
    for (bool a : achievements)
        if (a) raise += 15.0f;
    return raise;
}

void LevelItem::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("levelNumberLabel", levelNumberLabel);
    v.field("progressLabel", progressLabel);
    v.field("star1", star1);
    v.field("star2", star2);
    v.field("star3", star3);
    v.field("achievement1", achievement1);
    v.field("achievement2", achievement2);
    v.field("achievement3", achievement3);
    v.field("button", button);
}

// Keeps a pointer to the level, not a copy, so the level must outlive the item. Unset labels and
// images are skipped.
void LevelItem::SetLevel(Level& l) {
    level = &l;
    state_ = LevelItemState::of(l);
    if (levelNumberLabel) levelNumberLabel->text = std::to_string(l.levelNumber);
    engine::Image* stars[] = {star1.get(), star2.get(), star3.get()};
    engine::Image* marks[] = {achievement1.get(), achievement2.get(), achievement3.get()};
    for (int i = 0; i < 3; ++i) {
        // Stars fill from the first: with 2 stars, indexes 0 and 1 are active and index 2 is not.
        if (stars[i]) stars[i]->gameObject()->setActive(state_.stars > i);
        // A met achievement in full, the others faint.
        if (marks[i])
            marks[i]->color.a = state_.achievements[static_cast<std::size_t>(i)] ? 1.0f : 0.3f;
    }
    if (progressLabel) progressLabel->text = state_.progress;
}

void LevelItem::OnFlagTapped() {
    // Until SetLevel has run there is no level to report, so the press is ignored.
    if (!level) return;
    if (auto* view = getComponentInParent<WorldViewBase>()) view->LevelTapped(*level);
}
void LevelItem::OnSubFlagTapped() {
    if (!level) return;
    if (auto* view = getComponentInParent<WorldViewBase>()) view->LevelAchievementsTapped(*level);
}

void LevelSword::describe(engine::FieldVisitor& v) {
    LevelItem::describe(v);
    v.field("achievementsContainer", achievementsContainer);
    v.field("starContainer", starContainer);
    v.field("katanaSprite", katanaSprite);
    v.field("scabbardSprite", scabbardSprite);
    v.field("swordTween", swordTween);
    v.field("scabbardTween", scabbardTween);
    v.field("levelType", type);  // "type" names the component in data
}

// The base call must come first: it refreshes state_, from which the type and the sword's height
// are read.
void LevelSword::SetLevel(Level& l) {
    LevelItem::SetLevel(l);
    type = state_.type;
    if (katanaSprite) katanaSprite->sprite = kSwordSprite;
    if (scabbardSprite) scabbardSprite->sprite = kScabbardSprite;
    if (starContainer) starContainer->setActive(type == LevelType::Victory);
    const engine::Rgba tint = ColorUtil::MainTintColor(l);
    if (button) {
        button->sprite = kButtonSprite;
        button->color = tint;
    }
    if (levelNumberLabel) levelNumberLabel->color = tint;
    // Measured from the tween's start, so calling SetLevel again replaces the height instead of
    // adding to it. A raise of 65 puts the end 65 above the start.
    if (swordTween) swordTween->to = swordTween->from + engine::Vec2{0.0f, state_.swordRaise()};
}

// Plays toward the end points held at this moment, so SetLevel should already have set the
// sword's.
void LevelSword::start() {
    if (swordTween) swordTween->playForward();
    if (scabbardTween) scabbardTween->playForward();
}

void LevelFlag::describe(engine::FieldVisitor& v) {
    LevelItem::describe(v);
    v.field("upperFlag", upperFlag);
    v.field("lowerFlag", lowerFlag);
    v.field("levelType", type);  // "type" names the component in data
}

// As with the sword, the base call fills state_ before the type is read. Both flags switch artwork
// together at a record of 100.
void LevelFlag::SetLevel(Level& l) {
    LevelItem::SetLevel(l);
    type = state_.type;
    const bool won = type == LevelFlagType::Victory;
    if (upperFlag) upperFlag->sprite = won ? "upperflag-victory@2x" : "upperflag-playing@2x";
    if (lowerFlag) lowerFlag->sprite = won ? "lowerflag-victory@2x" : "lowerflag-playing@2x";
}

void registerLevelItems(engine::ComponentRegistry& registry) {
    registry.add<LevelSword>("LevelSword");
    registry.add<LevelFlag>("LevelFlag");
    // Registered on the base class, whose press handlers the sword and the flag both inherit.
    engine::registerOperation<LevelItem>("OnFlagTapped", &LevelItem::OnFlagTapped);
    engine::registerOperation<LevelItem>("OnSubFlagTapped", &LevelItem::OnSubFlagTapped);
}
