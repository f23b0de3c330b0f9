/*
 * A small software rasteriser that turns a creature template into a square picture. Paint
 * instantiates the template inactive, Flatten copies its shapes into sorted layers of coloured
 * triangles, and the creature is destroyed before any drawing. The layers are then scaled to fit
 * and drawn back to front into a Canvas with twice the wanted resolution, which is averaged down
 * to the result. Colours are premultiplied inside the canvas and divided by alpha again at the
 * end.
 */
#include "game/UI/Encyclopedia/LifeformPortrait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr int kSamples = 2;       // per pixel and axis
constexpr float kMargin = 0.08f;  // of the picture on each side
constexpr float kLight = 1.45f;   // lit colours as they show in the jellyfish's light
constexpr int kOutlineSegments = 48;

// The position is in template space when Flatten returns and is overwritten with canvas pixels in
// Paint before drawing.
struct Vertex {
    Vector2 p;
    Color c;
};

// One shape ready to draw. Indices come in threes and point into this layer's own vertices; z and
// order serve only for sorting.
struct Layer {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool additive = false;
    float z = 0.0f;
    int order = 0;
};

// Premultiplied colour buffer.
struct Canvas {
    int size;
    std::vector<Color> px;
    explicit Canvas(int n)
        : size(n), px(static_cast<size_t>(n) * static_cast<size_t>(n), Color{0, 0, 0, 0}) {}

    // Mixes one straight-alpha colour into the canvas. The caller must keep x and y within 0..size
    // - 1, as they are not checked here.
    void Blend(int x, int y, Color c, bool additive) {
        Color& d = px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
        float a = std::clamp(c.a, 0.0f, 1.0f);
        if (additive) {
            // Light adds up without a cap here, so channels can pass 1 until Paint limits them.
            d.r += c.r * a;
            d.g += c.g * a;
            d.b += c.b * a;
            // A glow needs alpha of its own to show over an empty background, so its brightest
            // channel counts as coverage: (0.2, 0.6, 0.4) at alpha 0.5 adds 0.3.
            d.a = std::min(1.0f, d.a + std::max({c.r, c.g, c.b}) * a);
        } else {
            // Ordinary layering: white at alpha 0.5 over an empty pixel leaves 0.5 in all four
            // channels, which is the premultiplied form.
            d.r = c.r * a + d.r * (1.0f - a);
            d.g = c.g * a + d.g * (1.0f - a);
            d.b = c.b * a + d.b * (1.0f - a);
            d.a = a + d.a * (1.0f - a);
        }
    }

    void Triangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool additive) {
        // Twice the signed area, with the sign depending on the winding.
        float area = (v1.p.x - v0.p.x) * (v2.p.y - v0.p.y) - (v2.p.x - v0.p.x) * (v1.p.y - v0.p.y);
        // Triangles with almost no area cover nothing, and dividing by their area would blow up
        // the weights.
        if (std::abs(area) < 1e-9f) return;
        // The bounding box is cut to the canvas, which keeps Blend in range for glows that reach
        // past the border.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({v0.p.x, v1.p.x, v2.p.x}))));
        int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({v0.p.x, v1.p.x, v2.p.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({v0.p.y, v1.p.y, v2.p.y}))));
        int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({v0.p.y, v1.p.y, v2.p.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Dividing by the signed area cancels the winding, so weights are positive inside
                // for clockwise and counter-clockwise triangles alike.
                float w0 = ((v1.p.x - px) * (v2.p.y - py) - (v2.p.x - px) * (v1.p.y - py)) / area;
                float w1 = ((v2.p.x - px) * (v0.p.y - py) - (v0.p.x - px) * (v2.p.y - py)) / area;
                float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                Color c{v0.c.r * w0 + v1.c.r * w1 + v2.c.r * w2, v0.c.g * w0 + v1.c.g * w1 + v2.c.g * w2,
                        v0.c.b * w0 + v1.c.b * w1 + v2.c.b * w2, v0.c.a * w0 + v1.c.a * w1 + v2.c.a * w2};
                Blend(x, y, c, additive);
            }
    }
};

// Brightens each channel and caps it at 1, leaving alpha alone: 0.5 becomes 0.725, while 0.8 would
// be 1.16 and becomes 1.
Color Lit(Color c) {
    return {std::min(1.0f, c.r * kLight), std::min(1.0f, c.g * kLight), std::min(1.0f, c.b * kLight), c.a};
}

// The template's shapes as triangles in the template's own space.
std::vector<Layer> Flatten(engine::SceneObject& root) {
    std::vector<engine::ShapeRenderer*> shapes;
    root.GetComponentsInChildren<engine::ShapeRenderer>(shapes, true);
    std::vector<Layer> layers;
    for (engine::ShapeRenderer* shape : shapes) {
        shape->BuildMesh(kOutlineSegments, 0.0f);
        const engine::LocalMesh& mesh = shape->mesh();
        // The edge-smoothing strip is a screen pixel wide; supersampling smooths the edges here.
        size_t end = std::min(mesh.indices.size(), mesh.smoothingFirst);
        // end counts the indices before the smoothing strip; zero means the shape has no solid
        // triangles to draw.
        if (end == 0) continue;
        Layer layer;
        layer.additive = shape->blendMode == engine::BlendMode::Additive;
        engine::Transform& t = shape->transform();
        layer.z = t.Position().z;
        layer.order = shape->sortingOrder;
        // All vertices are copied, even those only the strip uses, so that the indices stay valid
        // without renumbering.
        for (const engine::LocalMesh::V& v : mesh.vertices) {
            // The creature stands at the origin without rotation, so world positions are also
            // template positions. Depth is dropped here and lives on in the layer's z.
            engine::Vector3 w = t.TransformPoint({v.p.x, v.p.y, 0.0f});
            layer.vertices.push_back({{w.x, w.y}, shape->lit ? Lit(v.c) : v.c});
        }
        layer.indices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(end));
        layers.push_back(std::move(layer));
    }
    // As the renderer orders them: farther first, then by sorting order, then in template order.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        // A layer at z = 2 comes before one at z = 1. At equal z, order 0 comes before order 3,
        // and the stable sort keeps full ties in template order.
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
    return layers;
}

}  // namespace

std::string LifeformPortrait::TemplateOf(const std::string& lifeformName) {
    if (lifeformName.empty()) return {};
    if (engine::TemplateExists(lifeformName)) return lifeformName;
    if (engine::TemplateExists(lifeformName + "0")) return lifeformName + "0";
    return {};
}

std::vector<Color> LifeformPortrait::Paint(engine::World& world, const std::string& lifeformName, int size) {
    std::string templateName = TemplateOf(lifeformName);
    if (templateName.empty() || size <= 0) return {};
    // Made inactive, the creature never wakes: no behaviour runs, only its shapes are read.
    engine::SceneObject* creature =
        world.Instantiate(templateName, {}, engine::Quaternion::identity(), nullptr, false);
    if (!creature) return {};
    std::vector<Layer> layers = Flatten(*creature);
    // The layers hold copies, so the creature can go before they are used.
    world.Destroy(creature);

    // Fit the solid body (glows may spill over the margin) into the square.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    // The extent is taken through the indices rather than the vertex list, so unused strip
    // vertices cannot enlarge it.
    for (const Layer& l : layers)
        if (!l.additive)
            for (int i : l.indices) {
                const Vector2& p = l.vertices[static_cast<size_t>(i)].p;
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
    // The limits are still at their starting values when no solid layer exists, so a creature made
    // only of glows yields no picture.
    if (minX > maxX) return {};
    const int n = size * kSamples;
    float extent = std::max(maxX - minX, maxY - minY);
    // The longer side fills what the margins leave: for size 96, n is 192 and the body spans 192 *
    // 0.84, about 161 samples. The lower bound on extent prevents a division by zero.
    float scale = static_cast<float>(n) * (1.0f - 2.0f * kMargin) / std::max(extent, 1e-4f);
    Vector2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    Canvas canvas(n);
    for (Layer& l : layers) {
        // Moves the body's centre to the middle of the canvas and flips y, because canvas rows run
        // downwards.
        for (Vertex& v : l.vertices)
            v.p = {(v.p.x - centre.x) * scale + static_cast<float>(n) * 0.5f,
                   (centre.y - v.p.y) * scale + static_cast<float>(n) * 0.5f};
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3)
            canvas.Triangle(l.vertices[static_cast<size_t>(l.indices[i])],
                            l.vertices[static_cast<size_t>(l.indices[i + 1])],
                            l.vertices[static_cast<size_t>(l.indices[i + 2])], l.additive);
    }

    std::vector<Color> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float samples = static_cast<float>(kSamples * kSamples);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color& c =
                        canvas.px[static_cast<size_t>(y * kSamples + sy) * static_cast<size_t>(n) +
                                  static_cast<size_t>(x * kSamples + sx)];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            // Averaging premultiplied samples keeps empty ones from darkening the edge colour.
            float a = sum.a / samples;
            Color& o = out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            // Back to straight alpha: two opaque red samples out of four average to red 0.5 and
            // alpha 0.5, which gives full red at half alpha. Nearly empty pixels are cleared
            // instead of divided by a tiny alpha.
            o = a > 1e-4f ? Color{std::min(1.0f, sum.r / samples / a), std::min(1.0f, sum.g / samples / a),
                                  std::min(1.0f, sum.b / samples / a), std::min(1.0f, a)}
                          : Color{0, 0, 0, 0};
        }
    return out;
}
