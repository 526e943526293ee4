/*
 * Draws a frame's picture into a texture and lays a blurred glow of its bright parts back over it.
 * A successful begin redirects drawing into the world texture; end then shrinks that picture,
 * reads it into memory, thresholds and blurs it there, and puts picture plus glow on the default
 * target. The glow goes on either as blended tiles or, for a software renderer with much glow, as
 * a sum made in memory. Textures, sizes and pixel buffers persist between frames and are rebuilt
 * when the renderer or size changes.
 */
#include "backend/sdl/BloomEffect.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/Bloom.h"
#include "platform/media/Rendering.h"

namespace backend {

namespace {
// Each small pixel stands for about 4x4 picture pixels, so a blur radius of 2 here spreads about 8
// on screen.
constexpr int kDownsample = 4;
constexpr int kTile = 16;  // pixels of the small picture

// One box pass along rows (step 1) or columns (step width), a running sum per channel.
void boxPass(const std::uint32_t* in, std::uint32_t* out, int count, int lines, int step,
             int lineStep, int radius) {
    // Indices past either end repeat the edge pixel, so the divisor stays the full window. With
    // radius 1, the values 0 0 90 0 0 become 0 30 30 30 0. in and out must be different buffers,
    // because pixels behind the current one are read again when they leave the sum.
    const int window = radius * 2 + 1;
    for (int line = 0; line < lines; ++line) {
        const std::uint32_t* src = in + line * lineStep;
        std::uint32_t* dst = out + line * lineStep;
        int sum[3] = {0, 0, 0};
        auto add = [&](int i, int sign) {
            const std::uint32_t p = src[std::clamp(i, 0, count - 1) * step];
            sum[0] += sign * static_cast<int>((p >> 16) & 0xFF);
            sum[1] += sign * static_cast<int>((p >> 8) & 0xFF);
            sum[2] += sign * static_cast<int>(p & 0xFF);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < count; ++i) {
            const auto r = static_cast<std::uint32_t>(sum[0] / window);
            const auto g = static_cast<std::uint32_t>(sum[1] / window);
            const auto b = static_cast<std::uint32_t>(sum[2] / window);
            dst[i * step] = 0xFF000000u | (r << 16) | (g << 8) | b;
            // Slides the window for the next pixel: the one entering on the right is added, the
            // one leaving on the left is subtracted. The cost per pixel therefore doesn't depend
            // on the radius.
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}
}  // namespace

BloomPass::~BloomPass() {
    release();
}

// Safe to call repeatedly, as each pointer is nulled once destroyed. SDL frees a renderer's
// textures along with it, so this has to run while the renderer still exists.
void BloomPass::release() {
    for (SDL_Texture** t : {&world_, &small_, &glow_, &full_})
        if (*t) {
            SDL_DestroyTexture(*t);
            *t = nullptr;
        }
    // Zero matches no size that begin accepts, so the next begin rebuilds everything, also after a
    // failed creation.
    width_ = height_ = 0;
}

engine::BloomEffect* BloomPass::active() {
    if (!engine::Engine::exists()) return nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    auto* bloom = camera->getComponent<engine::BloomEffect>();
    return bloom && bloom->isActiveAndEnabled() ? bloom : nullptr;
}

bool BloomPass::begin(SDL_Renderer* renderer, int width, int height) {
    // Anything narrower or lower than 4 pixels would give a small picture with a zero side.
    if (!SDL_RenderTargetSupported(renderer) || width < kDownsample || height < kDownsample)
        return false;
    if (renderer != renderer_ || width != width_ || height != height_) {
        release();
        renderer_ = renderer;
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        const Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        // The division drops the remainder: a width of 1283 gives 320, which is why end works with
        // the real ratio and not with 4.
        smallWidth_ = width / kDownsample;
        smallHeight_ = height / kDownsample;
        world_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
        small_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, smallWidth_,
                                   smallHeight_);
        glow_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, smallWidth_,
                                  smallHeight_);
        if (!world_ || !small_ || !glow_) {
            release();
            return false;
        }
        width_ = width;
        height_ = height;
        SDL_SetTextureScaleMode(world_, SDL_ScaleModeLinear);
        SDL_SetTextureScaleMode(glow_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_ADD);
        pixels_.assign(static_cast<std::size_t>(smallWidth_ * smallHeight_), 0);
    }
    return SDL_SetRenderTarget(renderer, world_) == 0;
}

// Needs a begin that returned true, since it uses the textures and sizes set there.
void BloomPass::end(const engine::BloomEffect& bloom) {
    SDL_Renderer* r = renderer_;
    // The copies of the world must replace what the target holds, not blend with it by alpha.
    SDL_SetTextureBlendMode(world_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, small_);
    SDL_RenderCopy(r, world_, nullptr, nullptr);
    // Reads from the current target, so it must come while small_ is still set. The pitch is in
    // bytes, four per pixel.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), smallWidth_ * 4);
    brightAndBlur(pixels_, smallWidth_, smallHeight_, bloom.threshold, bloom.intensity,
                  static_cast<int>(std::lround(std::max(bloom.blurSize, 0.0f))),
                  bloom.blurIterations, scratch_);
    // Rounded up to count the cut tiles at the edges: 320x180 gives 20 * 12 = 240, so 80 lit tiles
    // are enough for the in-memory way.
    const int tiles = ((smallWidth_ + kTile - 1) / kTile) * ((smallHeight_ + kTile - 1) / kTile);
    findLitTiles();
    // The software renderer's scaled, blended copy is its dearest step: when much of the picture
    // glows, adding the glow in memory and showing the sum unscaled costs less.
    if (software_ && static_cast<int>(lit_.size()) * 3 >= tiles && composeInMemory()) return;
    // Also the fallback when composing in memory fails, which can leave small_ as the target.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, world_, nullptr, nullptr);
    SDL_UpdateTexture(glow_, nullptr, pixels_.data(), smallWidth_ * 4);
    const float sx = static_cast<float>(width_) / static_cast<float>(smallWidth_);
    const float sy = static_cast<float>(height_) / static_cast<float>(smallHeight_);
    for (const SDL_Rect& t : lit_) {
        const SDL_FRect dst{static_cast<float>(t.x) * sx, static_cast<float>(t.y) * sy,
                            static_cast<float>(t.w) * sx, static_cast<float>(t.h) * sy};
        SDL_RenderCopyF(r, glow_, &t, &dst);
    }
}

void BloomPass::findLitTiles() {
    // Only the tiles that glow are added: most of a picture lies under the threshold.
    lit_.clear();
    for (int ty = 0; ty < smallHeight_; ty += kTile)
        for (int tx = 0; tx < smallWidth_; tx += kTile) {
            // Tiles at the right and bottom are cut to the picture: with a height of 180 the last
            // row starts at 176 and is 4 high.
            const int tw = std::min(kTile, smallWidth_ - tx);
            const int th = std::min(kTile, smallHeight_ - ty);
            bool lit = false;
            for (int y = ty; y < ty + th && !lit; ++y) {
                const std::uint32_t* row = &pixels_[static_cast<std::size_t>(y * smallWidth_ + tx)];
                // Alpha is masked out because brightAndBlur sets it to 255 even on black pixels.
                for (int x = 0; x < tw && !lit; ++x) lit = (row[x] & 0x00FFFFFFu) != 0;
            }
            if (lit) lit_.push_back({tx, ty, tw, th});
        }
}

bool BloomPass::composeInMemory() {
    SDL_Renderer* r = renderer_;
    // Created on first use, as the tile way does without it. release drops it on a size change, so
    // an existing one fits width_ and height_.
    if (!full_) {
        full_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_,
                                  height_);
        if (!full_) return false;
        SDL_SetTextureBlendMode(full_, SDL_BLENDMODE_NONE);
    }
    frame_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    SDL_SetRenderTarget(r, world_);
    const bool read =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, frame_.data(), width_ * 4) == 0;
    // Restored before the result is checked, so that drawing doesn't stay pointed at the world
    // texture after a failed read.
    SDL_SetRenderTarget(r, nullptr);
    if (!read) return false;
    addScaled(frame_, width_, height_, pixels_, smallWidth_, smallHeight_, rows_);
    SDL_UpdateTexture(full_, nullptr, frame_.data(), width_ * 4);
    SDL_RenderCopy(r, full_, nullptr, nullptr);
    return true;
}

namespace {
// Both 8-bit lanes of a mask pair: (a * (256 - w) + b * w) / 256, two channels at a time.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // w runs from 0 to 256. A lane reaches at most 255 * 256 = 65280, which fits its 16 bits, so
    // nothing carries into the neighbour. For 100 and 200 with w 64: (19200 + 12800) / 256 = 125.
    const std::uint32_t lo =
        (((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t hi =
        ((((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return lo | (hi << 8);
}
// Channel by channel, each capped at 255.
inline std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
    std::uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    std::uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    // A sum over 255 sets bit 8 of its lane. Subtracting that bit shifted down by 8 turns 0x100
    // into 0xFF, which fills the lane: 200 + 100 = 300 ends as 255, while lanes without the bit
    // keep their sum.
    const std::uint32_t overLo = lo & 0x01000100u, overHi = hi & 0x01000100u;
    lo = (lo | (overLo - (overLo >> 8))) & 0x00FF00FFu;
    hi = (hi | (overHi - (overHi >> 8))) & 0x00FF00FFu;
    return lo | (hi << 8);
}
}  // namespace

void BloomPass::addScaled(std::vector<std::uint32_t>& frame, int width, int height,
                          const std::vector<std::uint32_t>& glow, int glowWidth, int glowHeight,
                          std::vector<std::uint32_t>& rows) {
    if (glowWidth < 1 || glowHeight < 1) return;
    // Bilinear: each glow row widened once, then two widened rows blended per picture row.
    const auto w = static_cast<std::size_t>(width);
    rows.assign(w * 2, 0);
    // The glow row held by each half of rows, chosen by the row's parity. Neighbouring rows differ
    // in parity, so y0 and y1 don't evict each other; moving from rows 2 and 3 to 3 and 4 widens
    // just row 4.
    int cached[2] = {-1, -1};
    auto widened = [&](int gy) -> const std::uint32_t* {
        std::uint32_t* out = &rows[static_cast<std::size_t>(gy & 1) * w];
        if (cached[gy & 1] == gy) return out;
        cached[gy & 1] = gy;
        const std::uint32_t* src = &glow[static_cast<std::size_t>(gy) * glowWidth];
        for (int x = 0; x < width; ++x) {
            // Maps pixel centres to pixel centres. At four times the size, x = 2 gives 2.5 / 4 -
            // 0.5 = 0.125, so x0 is 0 and the weight is 32 of 256.
            const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(glowWidth) /
                                 static_cast<float>(width) -
                             0.5f;
            const int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, glowWidth - 1);
            const int x1 = std::min(x0 + 1, glowWidth - 1);
            const auto f = static_cast<std::uint32_t>(
                std::clamp((sx - std::floor(sx)) * 256.0f, 0.0f, 256.0f));
            // Left of the first glow centre sx is negative and its fraction would pull in the
            // second pixel, so the weight is forced to 0. Clearing alpha makes black glow exactly
            // zero, which the loop below skips, and leaves the frame's alpha as it was.
            out[x] = mix(src[x0], src[x1], sx < 0.0f ? 0 : f) & 0x00FFFFFFu;
        }
        return out;
    };
    for (int y = 0; y < height; ++y) {
        const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(glowHeight) /
                             static_cast<float>(height) -
                         0.5f;
        const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, glowHeight - 1);
        const int y1 = std::min(y0 + 1, glowHeight - 1);
        const auto f = sy < 0.0f ? 0u
                                 : static_cast<std::uint32_t>(
                                       std::clamp((sy - std::floor(sy)) * 256.0f, 0.0f, 256.0f));
        const std::uint32_t* a = widened(y0);
        const std::uint32_t* b = widened(y1);
        std::uint32_t* row = &frame[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t g = mix(a[x], b[x], f);
            if (g) row[x] = addSaturated(row[x], g);
        }
    }
}

void BloomPass::brightAndBlur(std::vector<std::uint32_t>& pixels, int width, int height,
                              float threshold, float intensity, int radius, int iterations,
                              std::vector<std::uint32_t>& scratch) {
    // The part above the threshold keeps the pixel's hue: a red lamp glows red.
    const float t = std::clamp(threshold, 0.0f, 0.999f);
    const float gain = std::max(intensity, 0.0f) / (1.0f - t);
    for (std::uint32_t& p : pixels) {
        const float r = static_cast<float>((p >> 16) & 0xFF);
        const float g = static_cast<float>((p >> 8) & 0xFF);
        const float b = static_cast<float>(p & 0xFF);
        const float bright = std::max({r, g, b}) / 255.0f;
        // One factor for all three channels, taken from the brightest. With threshold 0.5 and
        // intensity 1 the gain is 2, so (204, 102, 0) has brightness 0.8, k = 0.6, and becomes
        // (122, 61, 0).
        const float k = std::max(bright - t, 0.0f) * gain;
        auto channel = [k](float c) { return static_cast<std::uint32_t>(std::min(c * k, 255.0f)); };
        p = 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
    // Without a radius the thresholded picture is the result, unblurred.
    if (radius <= 0 || width <= 0 || height <= 0) return;
    scratch.resize(pixels.size());
    // Rows go into scratch and columns come back into pixels, so the result lies in pixels after
    // any number of rounds. Repeated box blurs approach a smooth Gaussian falloff, and each round
    // widens the reach by radius.
    for (int i = 0; i < iterations; ++i) {
        boxPass(pixels.data(), scratch.data(), width, height, 1, width, radius);
        boxPass(scratch.data(), pixels.data(), height, width, width, 1, radius);
    }
}

}  // namespace backend
