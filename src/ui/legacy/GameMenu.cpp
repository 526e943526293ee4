/*
 * Brings the menu, its title, buttons and background in and out together. SetPaused or SetDone
 * first chooses the title and which button is the main one; Show or ShowWithoutAchievements then
 * animates whatever was chosen. Calling them in the other order would leave the new main button
 * without its Show until the menu is next shown.
 */
#include "ui/legacy/GameMenu.h"

#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Localization.h"
#include "ui/legacy/UIBridge.h"

void GameMenu::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("background", background);
    v.field("mainTextLabel", mainTextLabel);
    v.field("resumeButton", resumeButton);
    v.field("nextButton", nextButton);
    v.field("currentMainButton", currentMainButton);
    v.field("mainMenuButton", mainMenuButton);
    v.field("achievmentsButton", achievmentsButton);
    v.field("retryButton", retryButton);
    v.field("MenuHideAnimationDuration", MenuHideAnimationDuration);
}

// Until SetPaused or SetDone runs, the resume button is the main one, so the Hide in start already
// has a button to work on.
void GameMenu::awake() {
    currentMainButton = resumeButton;
}

void GameMenu::start() {
    if (auto* t = GetTweenAlpha()) MenuHideAnimationDuration = t->duration;
    Hide();
}

void GameMenu::showMenu(bool showAchievementsButton) {
    // The qualified call runs the base animation only. A plain Show() would reach this class's
    // override, which calls showMenu again without end.
    GUIElement::Show();
    mainText(true);
    ShowButtons(showAchievementsButton);
    if (background) background->Show();
}

void GameMenu::Show() {
    showMenu(true);
}
void GameMenu::ShowWithoutAchievements() {
    showMenu(false);
}

void GameMenu::Hide() {
    GUIElement::Hide();
    mainText(false);
    HideButtons();
    if (background) background->Hide();
}

// The title is a separate object with its own tweens, so the base class's animation of the menu
// does not cover it.
void GameMenu::mainText(bool in) {
    engine::TextLabel* label = mainTextLabel.get();
    if (!label) return;
    if (auto* t = engine::firstWidgetTween<engine::TweenScale>(*label->gameObject())) t->play(in);
    if (auto* t = engine::firstWidgetTween<engine::TweenAlpha>(*label->gameObject())) t->play(in);
}

// The achievements image is refreshed first, so the button comes in with the current count.
// Passing false hides that button.
void GameMenu::ShowButtons(bool showAchievementsButton) {
    updateAchievmentsButton();
    if (currentMainButton) currentMainButton->Show();
    if (mainMenuButton) mainMenuButton->Show();
    if (achievmentsButton) achievmentsButton->Show(showAchievementsButton);
    if (retryButton) retryButton->Show();
}

void GameMenu::HideButtons() {
    if (currentMainButton) currentMainButton->Hide();
    if (mainMenuButton) mainMenuButton->Hide();
    if (achievmentsButton) achievmentsButton->Hide();
    if (retryButton) retryButton->Hide();
}

void GameMenu::SetPaused() {
    SetMainText(engine::localization().get("Pause"));
    if (resumeButton) resumeButton->gameObject()->setActive(true);
    if (nextButton) nextButton->gameObject()->setActive(false);
    if (resumeButton) resumeButton->Hide();
    currentMainButton = resumeButton;
}

// The next button appears only after a victory. If the next level is locked it is still visible
// then but cannot be pressed.
void GameMenu::SetDone(bool victory, bool nextLevelLocked) {
    SetMainText(engine::localization().get(victory ? "Victory" : "GameOver"));
    if (resumeButton) resumeButton->gameObject()->setActive(false);
    if (nextButton) {
        nextButton->gameObject()->setActive(victory);
        nextButton->SetEnabled(!nextLevelLocked);
    }
    currentMainButton = nextButton;
}

void GameMenu::SetMainText(const std::string& text) {
    if (mainTextLabel) mainTextLabel->text = text;
}

void GameMenu::updateAchievmentsButton() {
    if (!achievmentsButton) return;
    if (auto* image = achievmentsButton->getComponent<engine::Image>()) {
        // The sprite is chosen by name from the count: 3 accomplished gives achieve3@2x.
        image->sprite =
            "achieve" + std::to_string(UIBridge::GetNumAchievementsAccomplished()) + "@2x";
    }
}
