#include "backend/sdl/BloomEffect.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/Bloom.h"
#include "platform/media/Rendering.h"

namespace backend {

namespace {
constexpr int kDownsample = 4;
constexpr int kTile = 16;  // pixels of the small picture

// One box pass along rows (step 1) or columns (step width), a running sum per channel.
void boxPass(const std::uint32_t* in, std::uint32_t* out, int count, int lines, int step,
             int lineStep, int radius) {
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
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}
}  // namespace

BloomPass::~BloomPass() {
    release();
}

void BloomPass::release() {
    for (SDL_Texture** t : {&world_, &small_, &glow_})
        if (*t) {
            SDL_DestroyTexture(*t);
            *t = nullptr;
        }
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
    if (!SDL_RenderTargetSupported(renderer) || width < kDownsample || height < kDownsample)
        return false;
    if (renderer != renderer_ || width != width_ || height != height_) {
        release();
        renderer_ = renderer;
        const Uint32 format = SDL_PIXELFORMAT_ARGB8888;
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

void BloomPass::end(const engine::BloomEffect& bloom) {
    SDL_Renderer* r = renderer_;
    SDL_SetTextureBlendMode(world_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, small_);
    SDL_RenderCopy(r, world_, nullptr, nullptr);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), smallWidth_ * 4);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, world_, nullptr, nullptr);
    brightAndBlur(pixels_, smallWidth_, smallHeight_, bloom.threshold, bloom.intensity,
                  static_cast<int>(std::lround(std::max(bloom.blurSize, 0.0f))),
                  bloom.blurIterations, scratch_);
    SDL_UpdateTexture(glow_, nullptr, pixels_.data(), smallWidth_ * 4);
    addGlow();
}

void BloomPass::addGlow() {
    // Only the tiles that glow are added: most of a picture lies under the threshold, and the
    // scaled, blended copy is the dearest step on the software renderer.
    const float sx = static_cast<float>(width_) / static_cast<float>(smallWidth_);
    const float sy = static_cast<float>(height_) / static_cast<float>(smallHeight_);
    for (int ty = 0; ty < smallHeight_; ty += kTile)
        for (int tx = 0; tx < smallWidth_; tx += kTile) {
            const int tw = std::min(kTile, smallWidth_ - tx);
            const int th = std::min(kTile, smallHeight_ - ty);
            bool lit = false;
            for (int y = ty; y < ty + th && !lit; ++y) {
                const std::uint32_t* row = &pixels_[static_cast<std::size_t>(y * smallWidth_ + tx)];
                for (int x = 0; x < tw; ++x)
                    if (row[x] & 0x00FFFFFFu) {
                        lit = true;
                        break;
                    }
            }
            if (!lit) continue;
            const SDL_Rect src{tx, ty, tw, th};
            const SDL_FRect dst{static_cast<float>(tx) * sx, static_cast<float>(ty) * sy,
                                static_cast<float>(tw) * sx, static_cast<float>(th) * sy};
            SDL_RenderCopyF(renderer_, glow_, &src, &dst);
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
        const float k = std::max(bright - t, 0.0f) * gain;
        auto channel = [k](float c) { return static_cast<std::uint32_t>(std::min(c * k, 255.0f)); };
        p = 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
    if (radius <= 0 || width <= 0 || height <= 0) return;
    scratch.resize(pixels.size());
    for (int i = 0; i < iterations; ++i) {
        boxPass(pixels.data(), scratch.data(), width, height, 1, width, radius);
        boxPass(scratch.data(), pixels.data(), height, width, width, 1, radius);
    }
}

}  // namespace backend
