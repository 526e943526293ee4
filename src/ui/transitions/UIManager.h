#pragma once
// Chooses which classic menu screen a menu scene opens on: the main menu the first time in a
// process, the world and level select every later time (after a level).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class UIManager : public engine::Component {
  public:
    static bool firstRun;

    engine::Ref<engine::GameObject> mainMenuRoot;
    engine::Ref<engine::GameObject> worldSelectRoot;
    engine::Ref<engine::GameObject> levelSelectRoot;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void start() override;

    static engine::GameObject* GetMainMenuRoot();
    static engine::GameObject* GetWorldSelectRoot();
    static engine::GameObject* GetLevelSelectRoot();
};
