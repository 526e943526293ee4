// The debug overlay in a shipped level: simulated taps press its buttons, and the report names
// the older interface's state at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Prefs.h"
#include "progression/AttemptOutcome.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/DebugPanel.h"

namespace {

namespace fs = std::filesystem;

// Button centres on a 1280 x 720 screen, pixels from the bottom left.
const std::pair<float, float> kHidden{585, 620}, kPlaying{695, 620}, kPaused{585, 600},
    kWinLock{695, 600}, kLoseUnlock{585, 560}, kClose{695, 500};

// Runs level LA1 with a list of presses turned into a tap file, and returns the simulation's
// report. The table test and the comparison test read the older interface's state, the attempt and
// the step count from it. The other two tests go without a simulation: one feeds F3 to a bare
// engine, one calls the label's text function. The overlay's open flag is static and shared by
// them.
nlohmann::ordered_json simulate(bool overlay, const std::vector<std::pair<float, float>>& presses,
                                int frames) {
    registerGameComponents();
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the folder and write its files anew.
    const fs::path dir = fs::temp_directory_path() / ("overlay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream taps(dir / "run.taps");
    int frame = 200;  // after the level's intro has begun
    for (const auto& [x, y] : presses) {
        taps << frame << " 0 " << x << " " << y << " began\n";
        taps << frame + 1 << " 0 " << x << " " << y << " ended\n";
        // Presses start ten frames apart: two of them take frames 200 to 201 and 210 to 211.
        frame += 10;
    }
    // Closed here so that the whole text is on disk before the simulation reads it.
    taps.close();
    engine::SimOptions o;
    o.scene = "LA1";
    o.dataDir = TAMBERLO_SOURCE_DATA;
    o.frames = frames;
    o.tapsPath = (dir / "run.taps").string();
    o.prefsPath = (dir / "prefs.json").string();
    // What an earlier call has stored must not shape this attempt.
    fs::remove(o.prefsPath);
    engine::Simulation sim(o);
    std::string error;
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // only recorded.
    EXPECT_TRUE(sim.load(error)) << error;
    // Set on every call, because a case that presses the close button would otherwise leave its
    // flag to the next.
    DebugOverlayKey::open = overlay;
    watchAttempt(sim, false);
    reportLegacyInterface(sim);
    sim.run();
    sim.finish(error);
    return sim.report();
}

TEST(DebugOverlay, ItsButtonsDriveTheOlderInterface) {
    const struct {
        const char* what;
        std::vector<std::pair<float, float>> presses;
        int frames;
        const char* state;
    } cases[] = {
        {"untouched", {}, 260, "Hidden"},
        {"paused", {kPaused}, 260, "Paused"},
        {"counting down", {kPaused, kPlaying}, 260, "Countdown"},
        {"playing after the countdown", {kPaused, kPlaying}, 380, "Playing"},
        {"won", {kWinLock}, 260, "Done"},
        {"lost, then hidden", {kLoseUnlock, kHidden}, 260, "Hidden"},
        {"closed: presses reach nothing", {kClose, kPaused}, 260, "Hidden"},
    };
    // The two countdown cases press alike and differ in length: 50 frames after the second press
    // the count still runs, 170 frames after it the level plays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(simulate(true, c.presses, c.frames)["legacyInterface"], c.state);
    }
}

TEST(DebugOverlay, AnOpenOverlayChangesNothingOfTheAttempt) {
    const auto closed = simulate(false, {}, 700);
    const auto open = simulate(true, {}, 700);
    EXPECT_EQ(closed["attempt"], open["attempt"]);
    EXPECT_EQ(closed["fixedSteps"], open["fixedSteps"]);
    EXPECT_EQ(open["legacyInterface"], "Hidden");
}

TEST(DebugOverlay, F3OpensAndClosesIt) {
    registerGameComponents();
    engine::Engine eng;
    eng.setDataDir(TAMBERLO_SOURCE_DATA);
    engine::prefs().openInMemory();
    ASSERT_NE(engine::instantiate("frame/LegacyInterface"), nullptr);
    bool press = false;
    eng.inputHook = [&] {
        engine::input().beginFrame();
        if (press) engine::input().keyDown(engine::Key::F3);
        // The hook sends the key's state in every frame, so a held key is reported down again and
        // again. If each report counted, two held frames would open the panel and close it again.
        if (!press) engine::input().keyUp(engine::Key::F3);
    };
    const auto panelShown = [] { return engine::findObjectOfType<DebugPanel>() != nullptr; };
    eng.runFrames(2);
    EXPECT_FALSE(panelShown());
    press = true;
    eng.runFrames(2);  // held: one press
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(DebugOverlayKey::open);
    press = false;
    // One frame with the key up is needed for the next frame to count as a new press.
    eng.runFrames(1);
    press = true;
    eng.runFrames(1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(DebugOverlayKey::open);
}

TEST(DebugOverlay, TheFrameRateLabelReadsTheClock) {
    // 0.015625 is exactly 1/64, so the expected rate involves no rounding.
    EXPECT_EQ(DebugPanel::fpsText(0.015625f), "64(L0)");
    EXPECT_EQ(DebugPanel::fpsText(0.0f), "0(L0)");  // the first frame
    DebugPanel::shedLevel = [] { return 2; };
    EXPECT_EQ(DebugPanel::fpsText(0.5f), "2(L2)");
    // The hook is static, so it is taken off again for later tests. Without one the label shows
    // L0, as above.
    DebugPanel::shedLevel = nullptr;
}

}  // namespace
