/*
 * Checks the toolkit's on-screen diagnostics and input tuning by running an engine frame by frame
 * and reading back what components wrote. Pure helpers are called directly with tables of inputs,
 * while components are put on game objects and judged by a label's text, the log cache or the
 * event system's threshold. The log viewer tests share a fixture that builds a small scene tree
 * around the viewer and reads its rows in screen order. Where a component reads its settings on
 * waking or in its first frame, the tests set them beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "../progression/SceneDir.h"
#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Input.h"
#include "toolkit/Counters.h"
#include "toolkit/DebugLog.h"
#include "toolkit/InputTuning.h"

namespace {

TEST(ToolkitCounters, FrameRateIsMeasuredOnRealTimeAndShownUpTo119) {
    // Rates above 119 are cut to 119, the last prepared text, and a negative rate gives its
    // magnitude, so -5 shows 5.
    for (const auto& [fps, shown] : std::vector<std::pair<int, int>>{
             {130, 119}, {120, 119}, {119, 119}, {60, 60}, {0, 0}, {-5, 5}})
        EXPECT_EQ(Orvik::FPSCounter::shownIndex(fps), shown) << fps;

    engine::Engine engine(engine::ClockMode::RealTime);
    auto* o = engine.createObject("Fps");
    auto* label = o->addComponent<engine::TextLabel>();
    auto* counter = o->addComponent<Orvik::FPSCounter>();
    // 140 frames of 1/130 s make about 1.08 s, so the counter has more than one full second to
    // measure.
    for (int i = 0; i < 140; ++i) engine.frame(1.0 / 130.0);
    EXPECT_EQ(counter->FramesPerSec(), 130);
    EXPECT_EQ(label->text, "119 fps");
    // Indices 0 to 119 need 120 texts, which is why the label above stops at 119 while the
    // measured rate stays 130.
    ASSERT_EQ(counter->textStrings.size(), 120u);
    EXPECT_EQ(counter->textStrings[42], "42 fps");
}

TEST(ToolkitCounters, TimeDropsTheHourAndMemoryIsWholeMebibytes) {
    // 3661.5 s is 1 h, 1 min and 1.5 s: the hour and the half second are both left out.
    EXPECT_EQ(Orvik::TimeCounter::compose("{0:D2}m:{1:D2}s", 3661.5), "01m:01s");
    EXPECT_EQ(Orvik::TimeCounter::compose("{0:D2}m:{1:D2}s", 59.0), "00m:59s");
    long resident = 0, peak = 0;
    Orvik::MemoryCounter::residentMegabytes(resident, peak);
    EXPECT_GT(resident, 0);
    EXPECT_GE(peak, resident);
}

TEST(ToolkitCounters, TimeTextPreparesItsNumbersAndFormatsOthersOnTheSpot) {
    engine::Engine engine;
    auto* o = engine.createObject("Threshold");
    auto* label = o->addComponent<engine::TextLabel>();
    auto* t = o->addComponent<Orvik::TimeText>();
    // The format must be in place before the first frame, because the prepared strings are built
    // with it.
    t->format = "00";
    engine.frame();
    ASSERT_EQ(t->strings.size(), 60u);
    EXPECT_EQ(t->strings[5], "05");
    t->UpdateText(7);
    EXPECT_EQ(label->text, "07");
    // Only 0 to 59 are prepared, so 75 has no entry in the list and has to be formatted when asked
    // for.
    t->UpdateText(75);
    EXPECT_EQ(label->text, "75");
}

// Builds a viewer whose list is filled from an entry template on disk. The viewer is wired up
// while its root is inactive, so it first wakes with its references set.
class ToolkitLogViewer : public ::testing::Test {
  protected:
    engine::Engine engine;
    SceneDir dir;
    Orvik::DebugLogManager* viewer = nullptr;
    engine::GameObject* list = nullptr;

    void SetUp() override {
        registerToolkit();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine is pointed at the directory.
        std::ofstream(dir.path() + "/templates/Entry.json") << R"({"name": "Entry",
            "components": [{"type": "RectTransform", "sizeDelta": [400, 30]},
                           {"type": "TextLabel"}]})";
        engine.setDataDir(dir.path());
        auto* root = engine.createObject("Viewer");
        // Inactive until the end of the setup: an active root would let the viewer wake before
        // content, parent and logPrefab are assigned.
        root->setActive(false);
        auto* content = engine.createObject("Content", &root->transform());
        list = engine.createObject("List", &content->transform());
        list->addComponent<engine::RectTransform>();
        viewer = root->addComponent<Orvik::DebugLogManager>();
        viewer->content = content;
        viewer->parent = list;
        viewer->logPrefab = {{"Entry"}};
        root->setActive(true);
    }
    static void registerToolkit() { registerGameComponents(); }
    // The entries' texts from the top of the view down.
    std::vector<std::string> shown() const {
        // Heights are negated so that an ascending sort puts the highest row first: y of 0 and -30
        // become 0 and 30. Entries waiting to be destroyed are still children of the list and have
        // to be passed over, or replaced rows would be counted too.
        std::vector<std::pair<float, std::string>> rows;
        for (engine::Transform* c : list->transform().children())
            if (!c->gameObject()->destroyPending())
                rows.emplace_back(
                    -c->gameObject()->getComponent<engine::RectTransform>()->anchoredPosition.y,
                    c->gameObject()->getComponent<engine::TextLabel>()->text);
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
};

TEST_F(ToolkitLogViewer, KeepsTheNewest200AndListsThemNewestOnTop) {
    EXPECT_FALSE(viewer->content->activeSelf());
    for (int i = 0; i < 300; ++i) engine::log().message("line " + std::to_string(i));
    ASSERT_EQ(Orvik::DebugLogManager::cachedDebugLogs.size(), 200u);
    EXPECT_EQ(Orvik::DebugLogManager::cachedDebugLogs.front().Condition, "line 100");
    viewer->ToggleUI();
    auto rows = shown();
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.front(), "line 299");
    EXPECT_EQ(rows.back(), "line 100");
    engine::log().warning("while open");  // shown at once, on top
    EXPECT_EQ(shown().front(), "while open");
    // The new row pushes out the oldest one, so the count stays at the limit.
    EXPECT_EQ(shown().size(), 200u);
    viewer->Close();
    EXPECT_FALSE(viewer->content->activeSelf());
}

TEST_F(ToolkitLogViewer, FiveFingersOpenIt) {
    for (int finger = 0; finger < 5; ++finger) {
        // Checked before the next finger lands, so the view is shown to stay closed with zero to
        // four fingers down.
        EXPECT_FALSE(viewer->content->activeSelf());
        engine::input().touch(finger, {10.0f * static_cast<float>(finger), 10.0f},
                              engine::TouchPhase::Began);
        engine.frame();
    }
    EXPECT_TRUE(viewer->content->activeSelf());
    engine.frame();  // still five down: no second toggle
    EXPECT_TRUE(viewer->content->activeSelf());
}

TEST(ToolkitLogEntry, TextIsTheMessageAndTraceWithoutItsLastCharacterAtMost15000) {
    using M = Orvik::DebugLogManager::LogMessage;
    // An empty trace adds neither a line break nor a cut, so the message stays whole. The error
    // keeps both trace lines and loses just the final line break, while the warning keeps only "at
    // ".
    const struct {
        M message;
        std::string expected;
    } cases[] = {
        {{"plain", "", Orvik::DebugLogManager::Log}, "plain"},
        {{"warn", "at a\nat b\n", Orvik::DebugLogManager::Warning}, "warn\nat "},
        {{"err", "at a\nat b\n", Orvik::DebugLogManager::Error}, "err\nat a\nat b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orvik::DebugLogManager::entryText(c.message), c.expected) << c.message.Condition;
    // 12000 characters, a line break and 8000 more make 20001, well past the limit of 15000.
    const M huge{std::string(12000, 'm'), std::string(8000, 't'), Orvik::DebugLogManager::Error};
    const std::string text = Orvik::DebugLogManager::entryText(huge);
    EXPECT_EQ(text.size(), 15000u);
    // Characters 11998 and 11999 end the message and 12000 is the line break, so the limit takes
    // from the trace's end and leaves the message whole.
    EXPECT_EQ(text.substr(11998, 3), "mm\n");
}

TEST(ToolkitInputTuning, DragThresholdFollowsDensityAndTheFieldTakesOnlyNumbers) {
    // The base is scaled by dpi / 160 but never goes below itself: 7 at 480 dpi gives 21, while 7
    // at 120 dpi would be 5.25 and stays 7.
    const struct {
        int base;
        float dpi;
        int expected;
    } cases[] = {{7, 480, 21}, {7, 120, 7}, {12, 320, 24}, {7, 160, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(Orvik::EventSystem::densityThreshold(c.base, c.dpi), c.expected) << c.dpi;

    engine::Engine engine;
    // The density is set before the component exists, so its default base of 7 becomes 7 * 320 /
    // 160 = 14 without a frame being run.
    engine::input().setScreen(1280, 720, 320.0f);
    auto* o = engine.createObject("Events");
    auto* events = o->addComponent<Orvik::EventSystem>();
    EXPECT_FLOAT_EQ(engine::eventSystem().dragThreshold(), 14.0f);
    auto* field = engine.createObject("Field")->addComponent<Orvik::AndroidDragTresholdInput>();
    field->UpdateThreshold("abc");
    EXPECT_EQ(events->dragThresholdAndroid, 7);
    field->UpdateThreshold("12");
    // After this frame the engine's own threshold has to follow the new base: 12 * 320 / 160 = 24.
    engine.frame();
    EXPECT_EQ(events->dragThresholdAndroid, 12);
    EXPECT_FLOAT_EQ(engine::eventSystem().dragThreshold(), 24.0f);
}

TEST(ToolkitRandomTaps, TapsComeThroughTheInputAtRandomIntervalsUpToTheDelay) {
    engine::Engine engine;
    engine.inputHook = [] { engine::input().beginFrame(); };
    // The last argument is the longest wait between two taps in seconds; the gap checks below
    // depend on it.
    auto* module = Orvik::OrvikInputModule::installRandomTaps(engine, 7, 2.0f);
    std::vector<float> began;
    // 3600 frames are about a minute at 60 a second, enough for well over 30 taps even if every
    // wait were close to 2 s long... at least 29 gaps' worth, and normally about twice that.
    for (int f = 0; f < 60 * 60; ++f) {
        engine.frame();
        for (const auto& t : engine::input().touches())
            if (t.phase == engine::TouchPhase::Began) began.push_back(engine.time().time);
    }
    ASSERT_GT(began.size(), 30u);
    EXPECT_EQ(began.size(), module->taps());
    float longest = 0.0f;
    // Starts at the second tap, since a gap needs the one before it. A gap of zero would mean two
    // taps begun in the same frame.
    for (std::size_t i = 1; i < began.size(); ++i) {
        const float gap = began[i] - began[i - 1];
        EXPECT_GT(gap, 0.0f);
        EXPECT_LE(gap, 2.0f + 1.0f / 30.0f);  // a tap comes in the first frame past its time
        longest = std::max(longest, gap);
    }
    // Shows that the waits really spread over the range and do not all bunch up near zero.
    EXPECT_GT(longest, 1.0f);
}

}  // namespace
