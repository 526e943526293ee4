// Composing a label's picture: SDL_ttf's own layout and outline stroke (what the game draws with)
// against placing cached glyphs one by one with four stamped outline copies (what it did before);
// and a frame of labels that did not change, which composes nothing and allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "backend/sdl/TextRenderer.h"
#include "platform/core/Engine.h"

namespace {

// Side of the square picture the labels are drawn on; the SDL_ttf benchmarks also pass it as the
// width of the rectangle a label is laid out in.
constexpr int kSize = 512;
// Texts of the game's size and kind: titles, buttons and the achievement lines.
const char* const kTexts[] = {"Innstillinger",
                              "Reduced motion",
                              "Never bounce on a mushroom",
                              "The last ninja takes 2 stars and the first ninja 1",
                              "Hopp nøyaktig 6 ganger",
                              "World 1",
                              "Victory!",
                              "Tap to skip"};

// Owns a memory surface and the software renderer that draws into it. The surface must be declared
// first, because the renderer's initializer reads it; if the surface fails, the renderer stays
// null too.
struct Target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Target() {
        // The renderer goes first: it draws into the surface and must not outlive it.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// The earlier way: every glyph rendered once and kept as coverage, placed by its advance (no
// kerning), the outline four offset copies of the line.
class PerGlyph {
  public:
    // Borrows the renderer, which must outlive this object. A font that fails to open leaves
    // `font_` null, so ask `ready()` before composing.
    explicit PerGlyph(SDL_Renderer* renderer, int px) : renderer_(renderer) {
        TTF_Init();
        font_ = TTF_OpenFont(backend::TextRenderer::boldFont().c_str(), px);
    }
    ~PerGlyph() {
        // The font has to be closed while SDL_ttf is still initialized; `TTF_Quit` then balances
        // the constructor's `TTF_Init`.
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    bool ready() const { return font_ != nullptr; }

    // Returns a new texture that the caller must destroy, or null if SDL could not create one. The
    // line is measured first, then stamped four times in black, shifted by (±dx, ±dy), and last in
    // white on top.
    SDL_Texture* compose(const std::string& text, int dx, int dy) {
        int width = 0;
        for (unsigned char c : text) width += glyph(c).advance;
        // Room for the shifted copies plus one pixel at either side. With advances adding up to
        // 100 and dx = 3, w is 108: the white line starts at x = 4, the copies at 1 and 7, and the
        // right one's advances end at 107.
        const int w = width + 2 * dx + 2, h = TTF_FontHeight(font_) + 2 * dy;
        // Clears the last label to transparent; the buffer's capacity is kept between calls.
        pixels_.assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (const auto& [sx, sy] : {std::pair{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}})
            stamp(text, w, h, dx + 1 + sx, dy + sy, 0);
        stamp(text, w, h, dx + 1, dy, 255);
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t) SDL_UpdateTexture(t, nullptr, pixels_.data(), w * 4);
        return t;
    }

  private:
    struct Glyph {
        // Set once rendering has been tried, whether or not it succeeded.
        bool ready = false;
        int w = 0, h = 0, advance = 0;
        std::vector<std::uint8_t> coverage;
    };
    // Renders a glyph on first use and returns the cached one afterwards. The reference stays
    // valid, as the cache is a fixed array that never moves its elements.
    Glyph& glyph(unsigned char c) {
        Glyph& g = glyphs_[c];
        if (g.ready) return g;
        // Marked before rendering, so a glyph that cannot be rendered is not tried again: it keeps
        // a size of 0 x 0 and stamps nothing, though its advance still counts.
        g.ready = true;
        int minx, maxx, miny, maxy;
        TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &g.advance);
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
        if (!s) return g;
        g.w = s->w;
        g.h = s->h;
        g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
        // Keeps only the top byte of each ARGB pixel, its alpha. Rows are found by the surface's
        // pitch, which may exceed w * 4.
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                g.coverage[static_cast<std::size_t>(y * g.w + x)] = static_cast<std::uint8_t>(
                    reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x] >>
                    24);
        SDL_FreeSurface(s);
        return g;
    }
    // Blends a line of glyphs onto `pixels_` in one grey shade, with x moving on by each glyph's
    // advance.
    void stamp(const std::string& text, int w, int h, int x, int top, std::uint8_t shade) {
        for (unsigned char c : text) {
            const Glyph& g = glyph(c);
            for (int gy = 0; gy < g.h; ++gy)
                for (int gx = 0; gx < g.w; ++gx) {
                    const int px = x + gx, py = top + gy;
                    // A glyph's picture can be wider than its advance, so pixels beyond the buffer
                    // are dropped here.
                    if (px < 0 || px >= w || py < 0 || py >= h) continue;
                    const float a = g.coverage[static_cast<std::size_t>(gy * g.w + gx)] / 255.0f;
                    // Besides saving work, this keeps `oa` above zero for the division below.
                    if (a <= 0.0f) continue;
                    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * w + px) * 4];
                    // "Over" blending with colour not premultiplied by alpha. White at coverage
                    // 128 over opaque black gives grey 128 at alpha 255; over an empty pixel it
                    // gives white at alpha 128.
                    const float da = p[3] / 255.0f, oa = a + da * (1.0f - a);
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<std::uint8_t>(
                            std::lround((shade * a + p[k] * da * (1.0f - a)) / oa));
                    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
                }
            x += g.advance;
        }
    }
    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    // Indexed by byte value, hence the `unsigned char` in the loops over a text.
    std::array<Glyph, 256> glyphs_{};
    std::vector<std::uint8_t> pixels_;
};

// A fresh text each time (a number appended), so that every label is composed anew.
std::string fresh(std::size_t i) {
    // i = 9 gives "Reduced motion 9": the text repeats every eight calls, the number never does
    // within a run.
    return std::string(kTexts[i % std::size(kTexts)]) + " " + std::to_string(i);
}

void BM_ComposeLabel_SdlTtfLayout(benchmark::State& state) {
    engine::Engine engine;
    engine.setDataDir(TAMBERLO_SOURCE_DATA);
    Target target;
    backend::TextRenderer text(target.renderer);
    if (!text.open(backend::TextRenderer::defaultFont())) {
        state.SkipWithError("no font");
        return;
    }
    const auto px = static_cast<float>(state.range(0));
    // Offsets of 3 pixels, as the per-glyph benchmark passes to `compose`.
    const backend::TextOutline outline{{0.1f, 0.12f, 0.2f, 0.7f}, 3, -3};
    std::size_t i = 0;
    for (auto _ : state) {
        text.drawInRect(fresh(i++), {0, 0, kSize, kSize}, engine::Affine2{}, kSize, px,
                        engine::TextAlignment::MiddleCenter, true, {1, 1, 1, 1}, outline);
        text.endFrame();
    }
    // A total for the whole run, not an average per iteration.
    state.counters["labels"] = static_cast<double>(text.labelTexturesMade());
}
BENCHMARK(BM_ComposeLabel_SdlTtfLayout)->Arg(32)->Arg(96)->Unit(benchmark::kMicrosecond);

void BM_ComposeLabel_PerGlyph(benchmark::State& state) {
    engine::Engine engine;
    engine.setDataDir(TAMBERLO_SOURCE_DATA);
    Target target;
    PerGlyph glyphs(target.renderer, static_cast<int>(state.range(0)));
    if (!glyphs.ready()) {
        state.SkipWithError("no font");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        SDL_Texture* t = glyphs.compose(fresh(i++), 3, 3);
        SDL_Rect at{0, 0, 0, 0};
        // The query fills in the texture's size, so the label is copied unscaled to the top left
        // corner.
        if (t && SDL_QueryTexture(t, nullptr, nullptr, &at.w, &at.h) == 0)
            SDL_RenderCopy(target.renderer, t, nullptr, &at);
        // Creating and destroying the texture are both part of the measured time.
        SDL_DestroyTexture(t);
    }
}
BENCHMARK(BM_ComposeLabel_PerGlyph)->Arg(32)->Arg(96)->Unit(benchmark::kMicrosecond);

// Eight labels drawn again unchanged: no composition and no allocation.
void BM_UnchangedLabels(benchmark::State& state) {
    engine::Engine engine;
    engine.setDataDir(TAMBERLO_SOURCE_DATA);
    Target target;
    backend::TextRenderer text(target.renderer);
    if (!text.open(backend::TextRenderer::defaultFont())) {
        state.SkipWithError("no font");
        return;
    }
    const backend::TextOutline outline{{0.1f, 0.12f, 0.2f, 0.7f}, 3, -3};
    // Eight rows of 60 pixels end at y = 480, inside the 512 of the target.
    auto frame = [&] {
        float y = 0;
        for (const char* t : kTexts) {
            text.drawInRect(t, {0, y, kSize, 60}, engine::Affine2{}, kSize, 48,
                            engine::TextAlignment::MiddleCenter, true, {1, 1, 1, 1}, outline);
            y += 60;
        }
        text.endFrame();
    };
    // The first frame composes the labels; both baselines are read after it, so that work stays
    // out of the counters.
    frame();
    const std::size_t made = text.labelTexturesMade();
    const long long before = benchalloc::count.load();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(benchalloc::count.load() - before), benchmark::Counter::kAvgIterations);
    // Stays 0 as long as no label is composed again after the first frame.
    state.counters["labels_composed"] = static_cast<double>(text.labelTexturesMade() - made);
}
BENCHMARK(BM_UnchangedLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#else
int main() {
    std::fprintf(stderr, "bench_text: built without SDL, nothing to measure\n");
    return 0;
}
#endif
