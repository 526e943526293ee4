/*
 * Paints the running scene as flat 2D shapes seen through a perspective camera. draw() lays down
 * the sky, fixes view_ for the frame, gathers the drawable components into one list, sorts it back
 * to front and hands each item to the helper for its kind. The helpers project world positions
 * through view_ and pass pixel coordinates to the Painter, which has been given the fog and light
 * grade for that item's distance. view_ therefore has to be set before collect() and the helpers
 * run.
 */
#include "backend/sdl/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "backend/sdl/MeshDrawing.h"
#include "backend/sdl/WorldGrade.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/media/Rendering.h"
#include "presentation/Comfort.h"
#include "presentation/Spawner.h"
#include "progression/RecordIndicator.h"
#include "runners/MenuKembo.h"
#include "runners/NinjaKembo.h"
#include "runners/SmoothNinjaMove.h"
#include "sim/EdgeOutline.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/ZoneComponent.h"

namespace backend {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

namespace {

// Stored beside each component pointer in an Item. drawItem() and its helpers cast by this value
// alone, so collect() must pair each kind with the matching component type.
enum Kind { kPlatform, kObstacle, kZone, kSprite, kTrail, kParticles, kMesh };

Rgba times(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Darkens or lightens without touching alpha.
Rgba shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// An edge's vertices in the level: the built polyline's points, or the outline's before the
// object has started, shifted by the object's position.
std::vector<Vec2> worldPoints(EdgeComponent& edge, bool closed) {
    // These points are used without scaling, unlike the outline's below, so they must already be
    // at the object's size. The closing point is added only on the outline path.
    std::vector<Vec2> local = edge.polyLinePoints;
    if (local.empty()) {
        if (auto* outline = edge.getComponent<EdgeOutline>()) {
            const Vec3 s = edge.transform().lossyScale();
            for (Vec2 p : outline->points) local.push_back({p.x * s.x, p.y * s.y});
            if (closed && !local.empty()) local.push_back(local.front());
        }
    }
    const Vec2 o = edge.offset();
    for (Vec2& p : local) p += o;
    return local;
}

// Closed means the first point is repeated at the end. A triangle then has four points, and a line
// that goes out and straight back (A, B, A) is not taken for an area.
bool isClosed(const std::vector<Vec2>& points) {
    return points.size() > 3 && points.front() == points.back();
}

// The state an object's animator shows, looked for on the object and then its parents.
engine::Animator* animatorOf(engine::GameObject* object) {
    // If no ancestor has an animator, the search starts again from the root and goes down, so a
    // sprite on a sibling branch still finds it.
    if (auto* a = object->getComponentInParent<engine::Animator>()) return a;
    return object->transform().root()->gameObject()->getComponentInChildren<engine::Animator>();
}

// The runner a sprite shows: an ancestor, or the one a body that left the runner's hierarchy
// follows (detached then).
struct RunnerLink {
    NinjaKembo* runner = nullptr;
    // True when the runner was reached through followed(); drawFigure() must then apply the
    // runner's mirroring itself, because the sprite no longer inherits it.
    bool detached = false;
};
// An ancestor runner wins over a followed one. The result has a null runner when neither exists.
RunnerLink runnerOf(engine::GameObject* object) {
    if (auto* k = object->getComponentInParent<NinjaKembo>()) return {k, false};
    if (auto* body = object->getComponentInParent<SmoothNinjaMove>())
        if (engine::GameObject* followed = body->followed())
            if (auto* k = followed->getComponent<NinjaKembo>()) return {k, true};
    return {};
}

// Using floor keeps the result from 0 up to 1 for negative input too: 2.25 and -0.75 both give
// 0.25.
float fraction(float t) {
    return t - std::floor(t);
}

}  // namespace

// Captures the camera once, so that the whole frame is projected alike. The lower limits on width,
// height and near clip keep later divisions away from zero.
View View::of(const engine::Camera& camera, int width, int height) {
    View v;
    v.eye = camera.transform().position();
    v.rotation = camera.transform().rotation();
    v.tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    v.width = static_cast<float>(std::max(width, 1));
    v.height = static_cast<float>(std::max(height, 1));
    // A camera with a fixed aspect keeps it whatever the window's shape; otherwise the target's
    // own ratio is used.
    v.aspect = camera.fixedAspect > 0.0f ? camera.fixedAspect : v.width / v.height;
    v.nearClip = std::max(camera.nearClipPlane, 0.001f);
    return v;
}

// The camera looks along +z and turns only about that axis. With a depth of 10, tanHalf 0.5 and
// aspect 2 on a 1000 by 500 target, the half height is 5, so a point at (5, 2.5) from the eye
// lands at pixel (750, 125). When the point is nearer than the near clip, out is left as it was.
bool View::project(Vec3 world, ScreenPoint& out) const {
    const float depth = world.z - eye.z;
    if (depth < nearClip) return false;
    const Vec2 local = engine::rotateDegrees({world.x - eye.x, world.y - eye.y}, -rotation);
    const float halfHeight = depth * tanHalf;
    const float nx = local.x / (halfHeight * aspect);
    const float ny = local.y / halfHeight;
    out = {(nx + 1.0f) * 0.5f * width, (1.0f - ny) * 0.5f * height};
    return true;
}

// Pixels per world unit at a depth: on a target 500 high with tanHalf 0.5, depth 10 gives 50. The
// result is 0 exactly where project() fails, so helpers that draw at a single z test this once and
// may then ignore project()'s result.
float View::scaleAt(float worldZ) const {
    const float depth = worldZ - eye.z;
    if (depth < nearClip) return 0.0f;
    return height * 0.5f / (depth * tanHalf);
}

void WorldRenderer::warnOnce(const std::string& key, const std::string& text) {
    // Once per process: the window and a screenshot draw the same scene.
    static std::set<std::string> warned;
    // insert() reports true only for a new key. Callers prefix theirs with "shape:" or "sprite:",
    // so the same name can be reported once for each.
    if (warned.insert(key).second) engine::log().warning(text);
}

DrawStats WorldRenderer::draw(Painter& painter, int width, int height) {
    DrawStats stats;
    labels_.clear();
    // Without a camera the sky is still painted, in the library's colours, and the function
    // returns before touching view_.
    engine::Camera* camera = engine::Engine::exists() ? engine::Camera::main() : nullptr;
    // A camera may bring its own sky (a full-screen gradient costs far less than a backdrop).
    const bool ownSky = camera && camera->skyTopColor.a > 0.0f;
    painter.verticalGradient(width, height, ownSky ? camera->skyTopColor : shapes_.skyTop(),
                             ownSky ? camera->skyBottomColor : shapes_.skyBottom());
    if (!camera) return stats;
    stats.camera = true;
    view_ = View::of(*camera, width, height);
    // The record marker's label stands at its Text child, in the marker's fading colour, a
    // little stronger than the pole so that it reads.
    for (RecordIndicator* r : engine::findObjectsOfType<RecordIndicator>()) {
        const engine::SpriteRenderer* text = r->sr3.get();
        // A faded-out marker gets no label.
        if (!text || text->color.a <= 0.01f) continue;
        const engine::Vec3 p = text->transform().position();
        WorldLabel label;
        if (!view_.project(p, label.at)) continue;
        label.pixelSize = 28.0f * view_.scaleAt(p.z);
        // The alpha is doubled up to full: 0.3 becomes 0.6, and anything from 0.5 is opaque.
        label.color = {0.1f, 0.12f, 0.16f, std::min(1.0f, text->color.a * 2.0f)};
        // Labels that would come out smaller than 8 pixels are left out.
        if (label.pixelSize >= 8.0f) labels_.push_back(label);
    }
    std::vector<Item> items;
    collect(items);
    // Layer decides first, then order, and only within the same order does distance count, farther
    // things being painted first. The sequence number is unique, so exact ties keep one order and
    // do not flicker.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items) {
        // The grade stays in the painter until replaced, so it is set for each item.
        painter.setGrade(worldGradeAt(item.depth));
        drawItem(item, painter, stats);
    }
    // Clears the last item's fog and light so that whatever is painted next with this painter
    // keeps its own colours.
    painter.setGrade({});
    return stats;
}

void WorldRenderer::collect(std::vector<Item>& items) {
    auto& engine = engine::Engine::get();
    int sequence = 0;
    // Adds one item. The depth is measured from the eye, so view_ must belong to this frame;
    // sequence rises with each call, so among equals the kinds added later are painted on top.
    auto add = [&](engine::Component* c, int kind, const std::string& layer, int order) {
        const float depth = c->transform().position().z - view_.eye.z;
        items.push_back({shapes_.layerIndex(layer), order, depth, sequence++, kind, c});
    };
    const TrackStyle& track = shapes_.track();
    for (auto* p : engine.findObjectsOfType<PlatformComponent>())
        add(p, kPlatform, track.layer, track.order);
    for (auto* o : engine.findObjectsOfType<ObstacleComponent>())
        add(o, kObstacle, track.layer, track.order);
    // One order above the track, so zones lie over the ground and obstacles they touch.
    for (auto* z : engine.findObjectsOfType<ZoneComponent>())
        add(z, kZone, track.layer, track.order + 1);
    for (auto* s : engine.findObjectsOfType<engine::SpriteRenderer>())
        add(s, kSprite, s->sortingLayerName, s->sortingOrder);
    for (auto* t : engine.findObjectsOfType<engine::TrailRenderer>())
        add(t, kTrail, t->sortingLayerName, t->sortingOrder);
    for (auto* p : engine.findObjectsOfType<engine::ParticleSystem>())
        add(p, kParticles, p->sortingLayerName, p->sortingOrder);
    for (auto* m : engine.findObjectsOfType<engine::MeshRenderer>())
        add(m, kMesh, m->sortingLayerName, m->sortingOrder);
}

// Platforms, obstacles, zones and trails are counted for each item, even if the helper returns
// early and paints nothing. Sprites, figures and particles are counted inside their helpers.
void WorldRenderer::drawItem(const Item& item, Painter& painter, DrawStats& stats) {
    switch (item.kind) {
        case kPlatform:
            drawEdge(item.component, true, painter);
            ++stats.platforms;
            break;
        case kObstacle:
            drawEdge(item.component, false, painter);
            ++stats.obstacles;
            break;
        case kZone:
            drawZone(item.component, painter);
            ++stats.zones;
            break;
        case kSprite:
            drawSprite(item.component, painter, stats);
            break;
        case kTrail:
            drawTrail(item.component, painter);
            ++stats.trails;
            break;
        case kParticles:
            drawParticles(item.component, painter, stats);
            break;
        case kMesh:
            stats.meshTriangles +=
                drawMesh(view_, static_cast<engine::MeshRenderer&>(*item.component), painter);
            break;
    }
}

// Draws platforms and obstacles alike: choose the colours, project the points, fill, then stroke
// the line on top of the fill. A closed edge is filled as an area, an open platform gets ground
// beneath it, and an open obstacle is only a line.
void WorldRenderer::drawEdge(engine::Component* component, bool platform, Painter& painter) {
    auto& edge = static_cast<EdgeComponent&>(*component);
    const std::vector<Vec2> world = worldPoints(edge, false);
    if (world.size() < 2) return;
    const float z = edge.transform().position().z;
    const float pixels = view_.scaleAt(z);
    if (pixels <= 0.0f) return;
    const TrackStyle& track = shapes_.track();

    // The first tag with a ground look decides; the level's spawner sets the fill colours.
    const GroundStyle* style = nullptr;
    Rgba fill{};
    Rgba stroke{};
    float depth = track.groundDepth;
    // The order of the object's tags matters: the search ends at the first one that has a ground
    // look.
    for (const std::string& tag : edge.kinds) {
        if (auto it = track.grounds.find(tag); it != track.grounds.end()) {
            style = &it->second;
            break;
        }
    }
    // A platform without a matching tag falls back to the default ground, while an obstacle takes
    // a ground look only when one of its tags asks for it.
    if (platform || style) {
        const GroundStyle& g = style ? *style : track.defaultGround;
        fill = g.fill;
        stroke = g.stroke;
        // A style with depth 0 keeps the track's common ground depth.
        if (style && style->depth > 0.0f) depth = style->depth;
    } else {
        fill = track.obstacle.fill;
        stroke = track.obstacle.stroke;
    }
    if (auto* spawner = engine::findObjectOfType<Spawner>()) {
        const std::pair<const char*, Rgba*> spawned[] = {
            {"tutorialground", &spawner->tutorialground},
            {"homelandground", &spawner->homelandground},
            {"TheKloss", &spawner->box},
            {"wood", &spawner->wood},
            {"forestground", &spawner->forestground},
            {"underground", &spawner->underground}};
        // This overrides any fill chosen above, for obstacles as well. If an object has several of
        // these tags, the earlier table entry wins. Alpha is forced to 1, so the spawner's own
        // alpha has no effect.
        for (const auto& [tag, colour] : spawned)
            if (edge.isKind(tag)) {
                fill = *colour;
                fill.a = 1.0f;
                break;
            }
    }
    // Undoes the stroke a ground tag may have given an obstacle, so obstacles keep one outline
    // colour whatever their fill.
    if (!platform) stroke = track.obstacle.stroke;

    std::vector<ScreenPoint> screen;
    screen.reserve(world.size());
    for (Vec2 p : world) {
        ScreenPoint s;
        // The points share one z, and scaleAt() has already passed the same near-clip test for it.
        if (!view_.project({p.x, p.y, z}, s)) return;
        screen.push_back(s);
    }
    if (isClosed(world)) {
        // The polygon is passed without its repeated last point; the point is put back afterwards
        // so that the stroke returns to its start.
        screen.pop_back();
        painter.polygon(screen, fill);
        screen.push_back(screen.front());
    } else if (platform) {
        // The ground beneath: one band per segment, so overhangs and loops need no triangulation.
        const float drop = depth * pixels;
        // Each band hangs straight down the screen from its segment: a depth of 4 units at 50
        // pixels per unit gives 200 pixels.
        for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
            ScreenPoint a = screen[i];
            ScreenPoint b = screen[i + 1];
            // Half a pixel more at each end, so neighbouring bands leave no hairline seam.
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            // Two points on the same pixel have no direction to extend along, and dividing by len
            // would fail.
            if (len > 0.0f) {
                const float ex = (b.x - a.x) / len * 0.5f;
                const float ey = (b.y - a.y) / len * 0.5f;
                a = {a.x - ex, a.y - ey};
                b = {b.x + ex, b.y + ey};
            }
            painter.quad(a, b, {b.x, b.y + drop}, {a.x, a.y + drop}, fill);
        }
    }
    const float width = (platform ? track.strokeWidth : track.obstacleWidth) * pixels;
    // The floor of 1.5 pixels keeps distant track lines visible.
    painter.stroke(screen, std::max(width, 1.5f), stroke);
}

// Gives a zone without a picture of its own a shape chosen by tag, fitted into the bounding box of
// its points and animated by the zone's animator.
void WorldRenderer::drawZone(engine::Component* component, Painter& painter) {
    auto& zone = static_cast<ZoneComponent&>(*component);
    // A zone that shows its own sprite needs no stand-in.
    if (zone.gameObject()->getComponentInChildren<engine::SpriteRenderer>()) return;
    const Shape* shape = nullptr;
    for (const std::string& tag : zone.kinds) {
        auto it = shapes_.track().zones.find(tag);
        if (it != shapes_.track().zones.end()) {
            shape = shapes_.shape(it->second);
            break;
        }
    }
    // Zones whose tags have no look stay invisible.
    if (!shape) return;
    const std::vector<Vec2> world = worldPoints(zone, true);
    if (world.size() < 3) return;
    // The box starts at the first point, not at zero, or zones far from the world's origin would
    // be stretched to reach it.
    float minX = world[0].x, maxX = world[0].x, minY = world[0].y, maxY = world[0].y;
    for (Vec2 p : world) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    float normalized = 0.0f;
    if (auto* a = zone.gameObject()->getComponentInParent<engine::Animator>()) {
        const engine::AnimatorStateInfo info = a->currentStateInfo(0);
        // A state may name another shape. It is swapped in before the bounds are taken, so the fit
        // and the growth below use the shape really drawn.
        if (auto it = shape->states.find(info.name); it != shape->states.end())
            shape = shapes_.shape(it->second);
        normalized = info.normalizedTime;
    }
    const engine::Rect b = bounds_(*shape);
    if (b.width <= 0.0f || b.height <= 0.0f) return;
    // The smaller ratio keeps the whole shape inside the box without distorting it: a 1 by 1 shape
    // in a 4 by 2 zone gets scale 2.
    const float s = std::min((maxX - minX) / b.width, (maxY - minY) / b.height);
    // Corrects for shapes not centred on their own origin. With bounds from 0 to 1, s = 2 and a
    // zone centred on 5, the origin goes to 4 and the shape spans 4 to 6.
    const Vec2 centre{(minX + maxX) * 0.5f - (b.x + b.width * 0.5f) * s,
                      (minY + maxY) * 0.5f - (b.y + b.height * 0.5f) * s};
    const float grow = engine::lerp(shape->growFrom, shape->growTo, normalized);
    Rgba tint{};
    tint.a = engine::lerp(1.0f, shape->fadeTo, normalized);
    // No rotation is passed, as the box is measured along the world's axes.
    drawShape(*shape, {centre.x, centre.y, zone.transform().position().z}, 0.0f,
              {s * grow, s * grow}, tint, painter);
}

// Paints the parts in list order, so later ones cover earlier ones. The whole shape lies at one z,
// which is why a single scaleAt() test is enough and place() need not check project().
void WorldRenderer::drawShape(const Shape& shape, Vec3 position, float rotation, Vec2 scale,
                              Rgba tint, Painter& painter) {
    const float pixels = view_.scaleAt(position.z);
    if (pixels <= 0.0f) return;
    auto place = [&](Vec2 local) {
        // Scaling comes before turning, so a mirrored or stretched shape is deformed along its own
        // axes and not the world's.
        const Vec2 r = engine::rotateDegrees({local.x * scale.x, local.y * scale.y}, rotation);
        ScreenPoint s;
        view_.project({position.x + r.x, position.y + r.y, position.z}, s);
        return s;
    };
    // One factor for line widths under uneven scale, the geometric mean: 4 by 1 gives 2. fabs()
    // allows for the negative scale of a flipped sprite.
    const float size = std::sqrt(std::fabs(scale.x * scale.y));
    std::vector<ScreenPoint> screen;
    for (const ShapePart& part : shape.parts) {
        const Rgba colour = times(part.color, tint);
        if (colour.a <= 0.0f) continue;
        screen.clear();
        switch (part.kind) {
            case ShapePart::Kind::Polygon:
                for (Vec2 p : part.points) screen.push_back(place(p));
                painter.polygon(screen, colour);
                break;
            case ShapePart::Kind::Line:
                for (Vec2 p : part.points) screen.push_back(place(p));
                painter.stroke(screen, std::max(part.width * size * pixels, 1.0f), colour,
                               part.closed);
                break;
            case ShapePart::Kind::Circle:
            case ShapePart::Kind::Ellipse: {
                // Walked in the shape's frame, so scale and rotation bend it like the rest.
                const float onScreen = std::max(part.radii.x, part.radii.y) * size * pixels;
                // More corners for bigger circles: 10 pixels give 7 + 8 = 15, and the limit of 40
                // is reached at about 46 pixels.
                const int n = std::clamp(static_cast<int>(onScreen * 0.7f) + 8, 8, 40);
                for (int i = 0; i < n; ++i) {
                    const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
                    screen.push_back(place({part.centre.x + part.radii.x * std::cos(a),
                                            part.centre.y + part.radii.y * std::sin(a)}));
                }
                painter.polygon(screen, colour);
                break;
            }
        }
    }
}

// Resolves the sprite to a shape, then either hands a jointed figure to drawFigure() or draws the
// shape with its animation applied. An unknown name is reported once; a sprite that names nothing
// is skipped silently.
void WorldRenderer::drawSprite(engine::Component* component, Painter& painter, DrawStats& stats) {
    auto& sr = static_cast<engine::SpriteRenderer&>(*component);
    const Shape* shape = shapes_.forSprite(sr.shape, sr.sprite);
    if (!shape) {
        if (!sr.shape.empty())
            warnOnce("shape:" + sr.shape, "Drawing: no shape named \"" + sr.shape + "\"");
        else if (!sr.sprite.empty())
            warnOnce("sprite:" + sr.sprite,
                     "Drawing: no shape for the sprite \"" + sr.sprite + "\"");
        return;
    }
    engine::Transform& t = sr.transform();
    const Vec3 lossy = t.lossyScale();
    Vec2 scale{lossy.x, lossy.y};
    // Flipping is a negative x scale from here on; drawFigure() also reads the facing direction
    // from its sign.
    if (sr.flipX) scale.x = -scale.x;
    if (!shape->figure.empty()) {
        if (const Figure* figure = shapes_.figure(shape->figure)) {
            drawFigure(*figure, *shape, &sr, t.position(), t.rotation(), scale, sr.color, painter);
            ++stats.figures;
        }
        return;
    }
    float normalized = 0.0f;
    // The animator is looked up only for shapes that react to it, which spares plain sprites the
    // search through their parents.
    if (!shape->states.empty() || shape->growFrom != shape->growTo || shape->fadeTo != 1.0f) {
        if (auto* a = sr.gameObject()->getComponentInParent<engine::Animator>()) {
            const engine::AnimatorStateInfo info = a->currentStateInfo(0);
            if (auto it = shape->states.find(info.name); it != shape->states.end())
                shape = shapes_.shape(it->second);
            // Clamped so that a state played past its end holds its last size and opacity.
            normalized = engine::clamp01(info.normalizedTime);
        }
    }
    const float grow = engine::lerp(shape->growFrom, shape->growTo, normalized);
    Rgba tint = sr.color;
    tint.a *= engine::lerp(1.0f, shape->fadeTo, normalized);
    drawShape(*shape, t.position(), t.rotation(), {scale.x * grow, scale.y * grow}, tint, painter);
    ++stats.sprites;
}

namespace {
// A pale rim a little wider than the figure, drawn first: a dark runner stays readable on a dark
// ground (a tunnel) and the rim vanishes against a bright sky.
void drawRim(const ScreenPoint* screen, float limb, float head, float w, float alpha,
             Painter& painter) {
    // The stroke widths below repeat the proportions of drawFigure() (arms 0.85, trunk 1.5) plus
    // w. If those change, these must follow, or the rim becomes uneven.
    const auto s = [screen](Joint j) { return screen[static_cast<std::size_t>(j)]; };
    const Rgba rim{0.93f, 0.9f, 0.82f, 0.45f * alpha};
    painter.stroke({s(Joint::Hip), s(Joint::KneeL), s(Joint::FootL)}, limb + w, rim);
    painter.stroke({s(Joint::Hip), s(Joint::KneeR), s(Joint::FootR)}, limb + w, rim);
    painter.stroke({s(Joint::Chest), s(Joint::ElbowL), s(Joint::HandL)}, limb * 0.85f + w, rim);
    painter.stroke({s(Joint::Chest), s(Joint::ElbowR), s(Joint::HandR)}, limb * 0.85f + w, rim);
    painter.stroke({s(Joint::Hip), s(Joint::Chest)}, limb * 1.5f + w, rim);
    // The head is given by its radius, so it grows by half of w, the same margin that w leaves on
    // each side of a stroke.
    painter.circle(s(Joint::Head), head + w * 0.5f, rim);
}
}  // namespace

// Poses the joints from the animator's state, projects them and paints from back to front: rim,
// darker left limbs, trunk, head and band, then the right limbs on top. Of the tint only alpha is
// used; the colours come from the look or the figure.
void WorldRenderer::drawFigure(const Figure& figure, const Shape& look, engine::Component* sprite,
                               Vec3 position, float rotation, Vec2 scale, Rgba tint,
                               Painter& painter) {
    auto& sr = static_cast<engine::SpriteRenderer&>(*sprite);
    const RunnerLink link = runnerOf(sr.gameObject());
    // A body that left its runner still turns round with the runner's x scale.
    if (link.detached && link.runner->transform().lossyScale().x < 0.0f) scale.x = -scale.x;
    // The runner's own animator is preferred, since for a detached body the search through the
    // sprite's hierarchy would not reach the runner.
    engine::Animator* animator = link.runner && link.runner->animator ? link.runner->animator.get()
                                                                      : animatorOf(sr.gameObject());
    std::string state;
    float normalized = 0.0f;
    if (engine::Animator* a = animator) {
        const engine::AnimatorStateInfo info = a->currentStateInfo(0);
        state = info.name;
        normalized = info.normalizedTime;
    }
    const FigurePose& pose = *figure.pose(state);
    PoseFrame joints = Figure::sample(pose, normalized);
    // Moves the figure's pivot to the origin, so that scaling and turning happen about it and it
    // lands on position.
    for (Vec2& p : joints) p -= figure.pivot;
    const auto at = [&joints](Joint j) -> Vec2& { return joints[static_cast<std::size_t>(j)]; };
    // Turns the whole pose about the middle of the trunk. With spin 360 and a normalized time of
    // 1.25, a looping pose stands at 90 degrees, while one that plays once stays at 360.
    if (pose.spin != 0.0f) {
        const float turned =
            pose.spin * (pose.loop ? fraction(normalized) : engine::clamp01(normalized));
        // Copied before the loop, because the hip and chest it comes from are moved by the loop.
        const Vec2 pivot = (at(Joint::Hip) + at(Joint::Chest)) * 0.5f;
        for (Vec2& p : joints) p = pivot + engine::rotateDegrees(p - pivot, turned);
    }
    const float pixels = view_.scaleAt(position.z);
    // Leaves before projecting, so no entry of screen is left unset by a failed project().
    if (pixels <= 0.0f) return;
    const float size = std::sqrt(std::fabs(scale.x * scale.y));
    ScreenPoint screen[kJointCount];
    for (std::size_t i = 0; i < kJointCount; ++i) {
        const Vec2 r =
            engine::rotateDegrees({joints[i].x * scale.x, joints[i].y * scale.y}, rotation);
        view_.project({position.x + r.x, position.y + r.y, position.z}, screen[i]);
    }
    const auto s = [&screen](Joint j) { return screen[static_cast<std::size_t>(j)]; };
    const bool ghost = look.ghost;
    // A ghost look overrides the rest; otherwise the look's own body colour is used if it has one,
    // then the figure's.
    Rgba body = ghost ? figure.ghost : (look.ownBody ? look.body : figure.body);
    body.a *= tint.a;
    // The far limbs are darkened so that crossing arms and legs can be told apart; a ghost gets
    // only a slight difference.
    const Rgba far = shade(body, ghost ? 0.9f : 0.55f);
    const float limb = std::max(figure.limbWidth * size * pixels, 1.5f);
    const float head = figure.headRadius * size * pixels;

    // Ghosts get no rim, which would make them stand out like real runners.
    if (!ghost)
        drawRim(screen, limb, head, std::max(pixels * figure.limbWidth * size * 0.45f, 1.5f),
                body.a, painter);
    painter.stroke({s(Joint::Chest), s(Joint::ElbowL), s(Joint::HandL)}, limb * 0.85f, far);
    painter.stroke({s(Joint::Hip), s(Joint::KneeL), s(Joint::FootL)}, limb, far);
    painter.stroke({s(Joint::Hip), s(Joint::Chest)}, limb * 1.5f, body);
    painter.circle(s(Joint::Head), head, body);
    // The headband and its two tails stream out behind the head.
    const float facing = scale.x < 0.0f ? -1.0f : 1.0f;
    const ScreenPoint h = s(Joint::Head);
    const float wave = std::sin(static_cast<float>(engine::Engine::get().gameClock()) * 14.0f);
    // A menu runner wears the band of the level runner on its side: the left one is the rear.
    const MenuKembo* menuRunner =
        link.runner ? nullptr : sr.gameObject()->getComponentInParent<MenuKembo>();
    // Picks the headband's index. A negative number is raised to 0 before the cast, as it would
    // turn into a huge unsigned value.
    const std::size_t who = link.runner
                                ? static_cast<std::size_t>(std::max(0, link.runner->kemboNumber))
                                : (menuRunner && menuRunner->left ? 1 : 0);
    const std::vector<Rgba>& bands = look.bands.empty() ? figure.bands : look.bands;
    // Wraps round when there are more runners than bands: with three bands, number 4 gets index 1.
    Rgba band = bands[who % bands.size()];
    band.a *= body.a;
    painter.stroke(
        {{h.x - head * 0.95f, h.y - head * 0.15f}, {h.x + head * 0.95f, h.y - head * 0.15f}},
        head * 0.35f, band);
    // The knot sits on the side away from the facing direction, so the tail trails behind
    // whichever way the figure is mirrored.
    const ScreenPoint knot{h.x - facing * head * 0.9f, h.y - head * 0.15f};
    // The far end swings more than the middle (0.45 against 0.25 of the head's radius), which
    // makes the tail whip instead of moving stiffly.
    painter.stroke({knot,
                    {knot.x - facing * head * 1.2f, knot.y + head * (0.3f + 0.25f * wave)},
                    {knot.x - facing * head * 2.1f, knot.y + head * (0.1f + 0.45f * wave)}},
                   head * 0.22f, band);
    painter.stroke({{h.x + facing * head * 0.1f, h.y + head * 0.25f},
                    {h.x + facing * head * 0.85f, h.y + head * 0.25f}},
                   head * 0.22f, Rgba{0.95f, 0.85f, 0.75f, body.a});
    // Painted last, so the near arm and leg pass in front of the trunk and head.
    painter.stroke({s(Joint::Hip), s(Joint::KneeR), s(Joint::FootR)}, limb, body);
    painter.stroke({s(Joint::Chest), s(Joint::ElbowR), s(Joint::HandR)}, limb * 0.85f, body);
}

void WorldRenderer::drawTrail(engine::Component* component, Painter& painter) {
    auto& trail = static_cast<engine::TrailRenderer&>(*component);
    // Also guards the division by trail.time below.
    if (trail.time <= 0.0f) return;
    const auto& laid = trail.points();
    std::vector<ScreenPoint> screen;
    std::vector<float> widths;
    std::vector<Rgba> colours;
    // The three lists run in parallel, so all are extended together, and only once the point has
    // been projected. A point behind the near clip is dropped from each of them.
    auto add = [&](Vec3 p, float age) {
        ScreenPoint s;
        if (!view_.project(p, s)) return;
        // The share of life left thins and fades the ribbon together: age 0.5 of 2 leaves 0.75 of
        // both width and alpha.
        const float left = engine::clamp01(1.0f - age / trail.time);
        screen.push_back(s);
        widths.push_back(trail.width * left * view_.scaleAt(p.z));
        Rgba c = trail.color;
        c.a *= left;
        colours.push_back(c);
    };
    for (const engine::TrailPoint& p : laid) add(p.position, p.age);
    // The object's present position closes the ribbon at age 0, so there is no gap between the
    // last point laid and the object.
    add(trail.transform().position(), 0.0f);
    painter.ribbon(screen, widths, colours);
}

void WorldRenderer::drawParticles(engine::Component* component, Painter& painter,
                                  DrawStats& stats) {
    auto& system = static_cast<engine::ParticleSystem&>(*component);
    // Reduced motion: smaller, fainter bursts.
    const bool soft = comfort::reducedMotion();
    // Multiplies the size into half a side: 0.5 draws a square of the particle's full size, 0.35
    // one of 70 percent.
    const float sizeScale = soft ? 0.35f : 0.5f;
    for (const engine::Particle& p : system.particles()) {
        ScreenPoint c;
        if (!view_.project(p.position, c)) continue;
        // At least 0.75 pixels each way, so tiny or distant particles still cover 1.5 pixels.
        const float h = std::max(p.size * view_.scaleAt(p.position.z) * sizeScale, 0.75f);
        engine::Rgba colour = p.color;
        if (soft) colour.a *= 0.5f;
        painter.rect({c.x - h, c.y - h}, {c.x + h, c.y + h}, colour);
        ++stats.particles;
    }
}

}  // namespace backend
