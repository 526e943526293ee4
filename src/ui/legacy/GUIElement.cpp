/*
 * Animates interface pieces in and out by playing the tweens on their own object forward or in
 * reverse. Show and Hide record the state in hidden and then run the fade, scale and move steps,
 * each of which does nothing if its tween is absent. Subclasses override Show and Hide to set a
 * delay or bring further elements along, and call the base version for the animation itself.
 */
#include "ui/legacy/GUIElement.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/Fields.h"

using engine::TweenAlpha;
using engine::TweenPosition;
using engine::TweenScale;

namespace {
// What Show and Hide do to the banners' position tween.
constexpr float kLateMoveDelay = 0.3f;
}  // namespace

void GUIElement::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("hidden", hidden);
}

void GUIElement::ToggleShow() {
    if (hidden) {
        Show();
    } else {
        Hide();
    }
}
// Forwards to the virtual Show() and Hide(), so a subclass's own versions run. A subclass that
// declares Show() hides this overload by name; there it has to be called through the base type.
void GUIElement::Show(bool show) {
    if (show) {
        Show();
    } else {
        Hide();
    }
}
void GUIElement::Show() {
    hidden = false;
    FadeIn();
    ScaleIn();
    MoveIn();
}
void GUIElement::Hide() {
    hidden = true;
    FadeOut();
    ScaleOut();
    MoveOut();
}
void GUIElement::MoveIn() {
    if (auto* t = GetTweenPosition()) t->playForward();
}
void GUIElement::MoveOut() {
    if (auto* t = GetTweenPosition()) t->playReverse();
}
void GUIElement::ScaleIn() {
    if (auto* t = GetTweenScale()) t->playForward();
}
void GUIElement::ScaleOut() {
    if (auto* t = GetTweenScale()) t->playReverse();
}
void GUIElement::FadeIn() {
    if (auto* t = GetTweenAlpha()) t->playForward();
}
void GUIElement::FadeOut() {
    if (auto* t = GetTweenAlpha()) t->playReverse();
}

TweenPosition* GUIElement::GetTweenPosition() const {
    return engine::firstWidgetTween<TweenPosition>(*gameObject());
}
TweenScale* GUIElement::GetTweenScale() const {
    return engine::firstWidgetTween<TweenScale>(*gameObject());
}
TweenAlpha* GUIElement::GetTweenAlpha() const {
    return engine::firstWidgetTween<TweenAlpha>(*gameObject());
}
void GUIElement::setMoveDelay(float seconds) const {
    if (auto* t = GetTweenPosition()) t->delay = seconds;
}

void GameMenuButton::SetEnabled(bool enabled) {
    if (auto* b = getComponent<engine::Button>()) b->interactable = enabled;
}

// The delay is set before the base call, because that call starts the position tween. The banner
// moves in 0.3 seconds late but leaves at once, as Hide sets the delay back to 0.
void BannerElement::Show() {
    setMoveDelay(kLateMoveDelay);
    GUIElement::Show();
}
void BannerElement::Hide() {
    setMoveDelay(0.0f);
    GUIElement::Hide();
}

void CurrentRecord::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("recordLabel", recordLabel);
}
void CurrentRecord::Show() {
    setMoveDelay(kLateMoveDelay);
    GUIElement::Show();
}
void CurrentRecord::Hide() {
    setMoveDelay(0.0f);
    GUIElement::Hide();
}
void CurrentRecord::SetRecord(const std::string& record) {
    if (recordLabel) recordLabel->text = record;
}

void PauseButton::Show() {
    setMoveDelay(kLateMoveDelay);  // nothing without a position tween
    GUIElement::Show();
}
void PauseButton::Hide() {
    setMoveDelay(0.0f);
    GUIElement::Hide();
}

void InfoText::describe(engine::FieldVisitor& v) {
    GameMenuButton::describe(v);
    v.field("textLabel", textLabel);
}

// The running sequence is stopped before the new one starts, otherwise its timer would hide the
// new text early. With 3 seconds each, a second text at second 2 stays until 5 instead of
// vanishing at 3.
void InfoText::ShowText(const std::string& text, float duration) {
    Hide();
    if (sequence_) stopCoroutine(sequence_);
    if (textLabel) textLabel->text = text;
    sequence_ = startCoroutine(showThenHide(duration));
}

engine::Task InfoText::showThenHide(float duration) {
    Show();
    co_await engine::waitSeconds(duration);
    Hide();
    // Marks that no sequence is running, so the next ShowText has nothing to stop.
    sequence_ = 0;
}

void ScoreBoard::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("numStars", numStars);
    v.field("starsPanel", starsPanel);
    v.field("firstStar", firstStar);
    v.field("secondStar", secondStar);
    v.field("thirdStar", thirdStar);
    v.field("centiLabel", centiLabel);
    v.field("milliLabel", milliLabel);
}

// The stars panel comes along only if a star has been collected.
void ScoreBoard::Show() {
    GUIElement::Show();
    if (numStars > 0 && starsPanel) starsPanel->Show();
}
void ScoreBoard::Hide() {
    GUIElement::Hide();
    if (starsPanel) starsPanel->Hide();
}

// Also run at start. It leaves the star count, the star elements and the percentage at zero, with
// the tens label empty and the units label at 0.
void ScoreBoard::Reset() {
    numStars = 0;
    for (int i = 1; i <= 3; ++i)
        if (GUIElement* s = star(i)) s->Hide();
    HideStarsPanel();
    SetProgressPercentage(0);
}

// Does nothing while the board is hidden; a later Show brings the panel in if there are stars by
// then.
void ScoreBoard::ShowStarsPanel() {
    if (!hidden && starsPanel) starsPanel->Show();
}
void ScoreBoard::HideStarsPanel() {
    if (starsPanel) starsPanel->Hide();
}
void ScoreBoard::ToggleStarsPanel(bool show) {
    if (show) {
        ShowStarsPanel();
    } else {
        HideStarsPanel();
    }
}

// Gives null outside 1 to 3, which the callers check for.
GUIElement* ScoreBoard::star(int count) const {
    switch (count) {
        case 1:
            return firstStar.get();
        case 2:
            return secondStar.get();
        case 3:
            return thirdStar.get();
        default:
            return nullptr;
    }
}

// The panel comes in with the first star. The count stops at 3, so a further star just shows the
// third again.
void ScoreBoard::StarCollected() {
    if (numStars == 0) ShowStarsPanel();
    numStars = std::min(numStars + 1, 3);
    if (GUIElement* s = star(numStars)) s->Show();
}

// Going from 2 to 1 hides star(2), the one that no longer counts. At 0 the count stays put and the
// first star is hidden again.
void ScoreBoard::StarLost() {
    numStars = std::max(numStars - 1, 0);
    if (numStars == 0) HideStarsPanel();
    if (GUIElement* s = star(numStars + 1)) s->Hide();  // the star of the count before
}

// Splits the value over two labels: 57 gives 5 and 7, 100 gives 10 and 0, and 7 leaves the first
// label empty. Values above 100 are shown as 100.
void ScoreBoard::SetProgressPercentage(int progressPercent) {
    const int v = std::min(progressPercent, 100);
    if (centiLabel) centiLabel->text = v >= 10 ? std::to_string(v / 10) : std::string();
    if (milliLabel) milliLabel->text = std::to_string(v % 10);
}

void ScoreBoardEndless::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("scoreLabel", scoreLabel);
}
void ScoreBoardEndless::SetScore(int score) {
    if (scoreLabel) scoreLabel->text = std::to_string(score);
}
