// Every menu page and in-game canvas laid out on the window shapes a player brings (wide, tall,
// small, large) in every language: no label wider than its box after fitting, no two controls of
// a page on top of each other, none off screen, none smaller than a thumb. Text is measured with
// the shipped font through FreeType, as the desktop measures it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interface/Interface.h"
#include "platform/interface/TextFit.h"
#include "platform/storage/Prefs.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/menu/NewUIMenuController.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr float kThumb = 44.0f;  // the smallest control a finger hits, in pixels at 96 dpi

// Measures one line of text in pixels from glyph advances and kerning. It owns raw FreeType
// handles that its destructor frees, so it is used in place and called through a reference.
class FontMeasure {
  public:
    // Errors are not reported here: a face that cannot be opened stays null, and ready tells. Face
    // 0 is the regular one, face 1 the bold one, as operator() picks them.
    FontMeasure() {
        FT_Init_FreeType(&lib_);
        FT_New_Face(lib_, TAMBERLO_SOURCE_DATA "/fonts/DejaVuSans.ttf", 0, &faces_[0]);
        FT_New_Face(lib_, TAMBERLO_SOURCE_DATA "/fonts/DejaVuSans-Bold.ttf", 0, &faces_[1]);
    }
    ~FontMeasure() {
        // The faces go before the library, since closing the library frees the faces still
        // belonging to it and would leave these pointers dangling.
        for (FT_Face f : faces_)
            if (f) FT_Done_Face(f);
        FT_Done_FreeType(lib_);
    }
    bool ready() const { return faces_[0] && faces_[1]; }
    // Needs both faces open, so ready has to be checked first.
    float operator()(std::string_view line, int px, bool bold) {
        FT_Face f = faces_[bold ? 1 : 0];
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
        // Summed in FreeType's 26.6 units, 64 to a pixel, and divided once at the end, so
        // fractions are not lost glyph by glyph.
        long width = 0;
        FT_UInt previous = 0;
        for (std::size_t i = 0; i < line.size();) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            // The lead byte of a UTF-8 sequence tells its length. The mask then keeps its payload
            // bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            unsigned long code = n == 1 ? c : c & (0x3F >> (n - 1));
            // Each following byte adds six bits: C3 A5 gives 3, then 3 * 64 + 37 = 229, the letter
            // å. The bound keeps a sequence cut off at the end of the line from reading past it.
            for (int k = 1; k < n && i + k < line.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
            i += n;
            const FT_UInt glyph = FT_Get_Char_Index(f, code);
            // Glyph 0 means no such character, and previous is 0 at the start of the line, so
            // kerning is applied only between two real glyphs.
            if (previous && glyph && FT_HAS_KERNING(f)) {
                FT_Vector k;
                FT_Get_Kerning(f, previous, glyph, FT_KERNING_DEFAULT, &k);
                width += k.x;
            }
            if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) == 0) width += f->glyph->advance.x;
            previous = glyph;
        }
        return static_cast<float>(width) / 64.0f;
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face faces_[2] = {nullptr, nullptr};
};

bool shown(const engine::GameObject& o) {
    return o.activeInHierarchy();
}

// Climbs from the object to the root, putting each parent's name in front, as in "Page/Button", so
// a failure names the exact control.
std::string pathOf(const engine::GameObject& o) {
    std::string p = o.name;
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}

// Gives the shared area in square pixels. Edges that only touch count as 0; two 10 by 10 squares
// shifted by 8 along x share 2 * 10 = 20.
float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// The faults of what is on screen now, one line each.
std::vector<std::string> layoutFaults(Vec2 screen) {
    // Has to run first: the frame read below holds the items and selectables of the latest layout.
    engine::layoutInterface(screen);
    const engine::InterfaceFrame& f = engine::interfaceFrame();
    std::vector<std::string> faults;
    std::map<const engine::GameObject*, const engine::InterfaceItem*> itemOf;
    for (const engine::InterfaceItem& item : f.items) {
        // Recorded before the skips below, so that a control whose graphic is an image or faded
        // out can still be asked for its clip further down.
        itemOf[item.graphic->gameObject()] = &item;
        if (item.alpha <= 0.01f || item.graphic->kind() != engine::GraphicKind::Text) continue;
        const auto& label = static_cast<const engine::TextLabel&>(*item.graphic);
        if (label.text.empty() || label.color.a <= 0.01f) continue;
        const Rect& box = item.rect->rect();
        const engine::FittedText& fitted =
            engine::fitText(label.text, label.fontSize, label.bold, box.size());
        const std::string what = "label " + pathOf(*label.gameObject()) + " \"" + label.text + "\"";
        if (!fitted.fits) faults.push_back(what + " overflows its box");
        // Where its widest line lies across, by its alignment.
        const float w = engine::textWidth(fitted.text, fitted.fontSize, label.bold);
        // Alignments count in rows of three, so the remainder is the column: 0 left, 1 centre, 2
        // right.
        const int column = static_cast<int>(label.alignment) % 3;
        const float left = column == 0   ? box.x
                           : column == 1 ? box.center().x - w / 2
                                         : box.xMax() - w;
        const Vec2 a = item.rect->toScreen({left, box.center().y});
        const Vec2 b = item.rect->toScreen({left + w, box.center().y});
        // One pixel of play absorbs rounding. Clipped labels are left out, since a scrolled list
        // may well reach past the edge.
        if (!item.clipped && (std::min(a.x, b.x) < -1.0f || std::max(a.x, b.x) > screen.x + 1.0f))
            faults.push_back(what + " is cut by the screen's edge");
    }
    struct Control {
        std::string path;
        Rect bounds;
        engine::Canvas* canvas;
    };
    std::vector<Control> controls;
    for (const engine::InterfaceSelectable& s : f.selectables) {
        const engine::GameObject& o = *s.selectable->gameObject();
        // What cannot be pressed or seen is no control for the player, so neither its size nor its
        // place matters.
        if (!s.interactable || s.alpha <= 0.01f || !s.selectable->interactable || !shown(o))
            continue;
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect) continue;
        const Rect b = rect->screenBounds();
        const auto it = itemOf.find(&o);
        const bool clipped = it != itemOf.end() && it->second->clipped;
        if (clipped && overlap(b, it->second->clip) <= 0.0f) continue;  // scrolled out of view
        const std::string path = pathOf(o);
        if (!clipped && (b.x < -0.5f || b.y < -0.5f || b.xMax() > screen.x + 0.5f ||
                         b.yMax() > screen.y + 0.5f))
            faults.push_back("control " + path + " is off screen");
        // The shorter side decides, so a button 200 wide and 40 high is still too small.
        if (std::min(b.width, b.height) < kThumb)
            faults.push_back("control " + path + " is smaller than a thumb (" +
                             std::to_string(static_cast<int>(b.width)) + "x" +
                             std::to_string(static_cast<int>(b.height)) + " pixels)");
        // Compares with the controls already accepted, so a pair is reported once. Only controls
        // of the same canvas count, as one canvas may lie over another, and up to one square pixel
        // is put down to rounding.
        for (const Control& c : controls)
            if (c.canvas == s.canvas && overlap(c.bounds, b) > 1.0f)
                faults.push_back("controls " + c.path + " and " + path + " overlap");
        controls.push_back({path, b, s.canvas});
    }
    return faults;
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {1024, 768}};
const char* const kLanguages[] = {"en", "nb"};

class Layout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerGameComponents(); }
    void SetUp() override {
        ASSERT_TRUE(font.ready()) << "the shipped fonts are missing";
        // The lambda holds this fixture, while the measure is set for the whole engine. TearDown
        // must therefore take it out again before the font is destroyed.
        engine::setTextMeasure(
            [this](std::string_view l, int px, bool b) { return font(l, px, b); });
    }
    void TearDown() override { engine::setTextMeasure(nullptr); }

    // Runs a scene at one size and language, reaching each state and checking it there.
    void check(const std::string& scene, const std::string& taps, int frames,
               const std::function<void(engine::Simulation&,
                                        const std::function<void(const std::string&)>&)>& visit) {
        // Four sizes in two languages make eight runs, each with its own Simulation, so no state
        // carries over from one shape to the next.
        for (const Size& size : kSizes)
            for (const char* lang : kLanguages) {
                engine::SimOptions o;
                o.scene = scene;
                o.dataDir = TAMBERLO_SOURCE_DATA;
                // The callers pass 1 here, because visit advances the frames itself through run.
                o.frames = frames;
                o.tapsPath = taps.empty() ? "" : TAMBERLO_SOURCE_DATA "/replays/" + taps;
                o.screenWidth = size.w;
                o.screenHeight = size.h;
                o.language = lang;
                engine::Simulation sim(o);
                std::string error;
                // A scene that fails to load returns from check, so the remaining sizes and
                // languages are not tried.
                ASSERT_TRUE(sim.load(error)) << error;
                engine::prefs().openInMemory();
                // The visitor gets a callback to call once it has reached a state; the name it
                // passes appears in the messages. Faults are added as non-fatal failures, so one
                // run lists them all.
                visit(sim, [&](const std::string& state) {
                    for (const std::string& fault :
                         layoutFaults({static_cast<float>(size.w), static_cast<float>(size.h)}))
                        ADD_FAILURE() << scene << " " << state << " " << size.w << "x" << size.h
                                      << " " << lang << ": " << fault;
                });
            }
    }
    static void run(engine::Simulation& sim, int n) {
        for (int i = 0; i < n; ++i) sim.engine().frame();
    }

    FontMeasure font;
};

TEST_F(Layout, MenuPages) {
    check("MenuNewUI", "", 1, [](engine::Simulation& sim, const auto& at) {
        run(sim, 90);
        auto* menu = engine::findObjectOfType<NewUIMenuController>();
        ASSERT_NE(menu, nullptr);
        const std::pair<const char*, std::function<void()>> pages[] = {
            {"main", [&] { menu->showMainMenu(); }},
            {"worlds", [&] { menu->showWorldSelect(); }},
            {"levels", [&] { menu->showLevelSelect(); }},
            {"achievements", [&] { menu->showAchievements(1, 1); }},
            {"settings", [&] { menu->showSettings(); }},
            {"about", [&] { menu->showMainMenu(); }},
        };
        for (const auto& [name, show] : pages) {
            // About has no call of its own here, so it is reached through its button on the main
            // page.
            if (std::string(name) == "about") {
                run(sim, 60);
                engine::GameObject* about = sim.engine().find("MainPage");
                ASSERT_NE(about, nullptr);
                // The About page opens from its button, as a player opens it.
                engine::Transform* b = about->transform().find("AboutButton");
                ASSERT_NE(b, nullptr);
                b->gameObject()->getComponent<engine::Button>()->press();
            } else {
                show();
            }
            // Gives the page time to finish its transition; measured earlier, controls still on
            // the move could count as overlapping or off screen.
            run(sim, 120);
            at(name);
            // This page is left by its own way back before the next one is shown.
            if (std::string(name) == "achievements") {
                menu->backFromAchievements();
                run(sim, 60);
            }
        }
    });
}

TEST_F(Layout, LevelCanvases) {
    // A run that dies: running, paused, the game menu after the death.
    check("LA1", "", 1, [](engine::Simulation& sim, const auto& at) {
        // The counts add up within one run: the states are checked after 200, 300 and 1500 frames.
        run(sim, 200);
        at("intro");
        run(sim, 100);
        at("running");
        run(sim, 1200);
        at("game menu");
    });
    // A win: the menu with its achievements and the completion.
    check("LA1", "LA1-a1.taps", 1, [](engine::Simulation& sim, const auto& at) {
        // The taps come from the replay file, so the run only has to last long enough to get to
        // the victory menu.
        run(sim, 3000);
        at("victory");
    });
}

}  // namespace
