#pragma once
// Colour pieces of the toolkit: a grid of cells with their own alpha, a colour that runs along a
// gradient, and a full-screen fade to black.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "toolkit/ABehaviour.h"
#include "toolkit/ColorGradient.h"
#include "toolkit/Point.h"

namespace engine {
class CanvasGroup;
class Graphic;
class SpriteRenderer;
}  // namespace engine

namespace Orvik {

class AlphaGrid : public ABehaviour {
  public:
    enum class Type { Sprite = 0, Image = 1 };

    engine::Vec2 gridSize{};  // columns, rows (floored)
    engine::Vec2 size{1.0f, 1.0f};
    std::string sprite;
    engine::Rgba color{};
    Type type = Type::Sprite;
    std::vector<int> alpha;  // 0..255 per cell, row-major: (row, col) is col + row * columns
    engine::Transform* trans = nullptr;

    void describe(engine::FieldVisitor& v) override;
    void update() override;
    void Rebuild() { Rebuild(static_cast<int>(gridSize.x), static_cast<int>(gridSize.y)); }
    void Rebuild(int columns, int rows);

  private:
    bool badTypeLogged_ = false;  // a bad type from data is reported once, not every frame
};

class ColorTween : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Graphic> graphic;
    ColorGradient gradient;
    Range length{1.0f, 1.0f};  // seconds
    Range startOffset{};
    float currentTime = -1.0f;
    float currentLength = 1.0f;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override { currentTime = -1.0f; }
    void update() override;
    void ResetTime() { currentTime = 0.0f; }
};

class FadeToBlack : public Singleton<FadeToBlack> {
  public:
    engine::Ref<engine::CanvasGroup> fade;
    float speed = 1.0f;  // alpha per second of real time
    float target = 0.0f;
    bool started = false;
    static std::function<void(bool)> Completed;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    void FadeIn(std::function<void(bool)> callback);
    void FadeOut(std::function<void(bool)> callback);
};

// A sprite with a name, for lists picked by name.
class NamedSprite {
  public:
    NamedSprite(std::string name, std::string sprite)
        : name_(std::move(name)), sprite_(std::move(sprite)) {}
    const std::string& Name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& Sprite() const { return sprite_; }
    void setSprite(std::string s) { sprite_ = std::move(s); }

  private:
    std::string name_;
    std::string sprite_;
};

// Textures with the import settings the build tooling applies to them; nothing reads it while
// the game runs.
struct TextureCollection {
    enum class WrapMode { Repeat, Clamp };
    enum class FilterMode { Point, Bilinear, Trilinear };
    std::vector<std::string> textures;
    bool alphaFromGrayscale = false;
    bool alphaIsTransparency = true;
    bool generateMipMaps = false;
    WrapMode wrapMode = WrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 16;
    int maxTextureSize = 2048;
    std::string format;
    int compressionQuality = 50;
};

// Inspector markers: they only carry their arguments for an editor.
struct HideAttribute {
    std::string BooleanMethod;
};
struct LayerAttribute {};
struct SortingLayerAttribute {};
struct PlayAnimationAttribute {
    std::vector<std::string> MethodNames;
};
struct PositionAttribute {
    bool X = true, Y = true, Z = true;
};
struct RequiredFieldAttribute {
    std::string Warning;
};

}  // namespace Orvik
