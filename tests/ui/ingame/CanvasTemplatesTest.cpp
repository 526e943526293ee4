// Every canvas template of the game loads, binds its buttons and wakes without an error.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Prefs.h"
#include "ui/CanvasController.h"

namespace {

// Creates each listed canvas template in a fresh engine, runs a few frames and then reads the log.
// A template passes if it yields an object with a controller and logs nothing above a plain
// message.
TEST(CanvasTemplates, EachLoadsAndWakesCleanly) {
    registerGameComponents();
    for (const char* name :
         {"AchievementsCanvas", "CountdownCanvas", "GameMenuCanvas", "IntroCanvas", "PauseCanvas",
          "ScoreCanvas", "CompleteCanvas", "RecordCanvas", "AboutCanvas"}) {
        SCOPED_TRACE(name);
        engine::Engine e;
        e.setDataDir(TAMBERLO_SOURCE_DATA);
        engine::prefs().openInMemory();
        // Emptied before the template is created, so that problems met while loading count as well
        // as those in the frames after.
        engine::log().clear();
        engine::GameObject* canvas = engine::instantiate(name);
        ASSERT_NE(canvas, nullptr);
        EXPECT_NE(canvas->getComponent<CanvasController>(), nullptr);
        e.runFrames(3);
        for (const engine::LogLine& line : engine::log().lines())
            EXPECT_EQ(line.level, engine::LogLevel::Message) << line.text;
    }
}

}  // namespace
