#pragma once
// The invisible point the level camera chases. Each frame it picks where to look (between the
// runners, on the leader when they drift apart), pulls back when the runners are far apart
// vertically, sways, shakes after impacts and wobbles once a runner has died. It also plays the
// level intro: the view flies from the camera's placed position to the runners while they wait.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class FunCam;
class LevelRunner;

class CamTarget : public engine::Component {
  public:
    engine::Ref<LevelRunner> ninja1;  // the runner further right at start
    engine::Ref<LevelRunner> ninja2;
    float maxDeltaX = 1000.0f;  // horizontal separation beyond which the leader is followed alone
    float maxDeltaY = 1000.0f;  // vertical separation beyond which the higher runner is followed
    engine::Vec2 offset{};      // added to the followed point; x decays while a runner is dead
    bool intro = true;
    bool skippingIntro = false;  // the intro clock runs 31 times faster
    bool isTutorial = false;
    float zBase = -1200.0f;    // camera distance before sway
    float screenshake = 0.0f;  // shake amplitude, world units
    engine::Vec3 nextPos{};
    engine::Vec3 introStartPos{};
    float introTime = 0.0f;  // seconds; 20 means no intro was shown
    float noIntroStartZ = -1200.0f;
    float introSpeed = 100.0f;  // camera speed limits, world units per frame
    float gameSpeed = 200.0f;
    float skipSpeed = 300.0f;
    engine::Ref<FunCam> funCam;

    // An intro is being shown. Survives scene loads; the tutorial's step counter waits on it.
    static bool showIntro;
    static void resetStatics();

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    // A tap during the intro: releases the runners and lets the intro finish 31 times faster.
    void skipIntro();
    // Hands the camera over to its play settings when the intro ends.
    void tellFunCamIntroIsDone();

    // How far below where it last looked at the living pair the view may follow a body: a runner
    // that falls into a pit leaves the level's ground in view for the game menu.
    static constexpr float kDeadFollowDepth = 150.0f;

  private:
    float aliveY_ = 0.0f;  // the height the view had on the last frame both runners lived
    bool aliveSeen_ = false;
};
