#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/LocalMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Transform;

// Base of everything drawn in the world. Shown while enabled and active. Drawing order: farther first,
// that is larger world z first; at equal z, lower sortingOrder first; then the order the renderers were
// enabled in.
//
// Colour: the renderer's own colours times `color` times the material's "_TintColor" (white when unset),
// with `alpha` on top. Lit renderers are lit per vertex by the ambient colour and the main point light
// (see SceneLighting); unlit and additive ones (bioluminescence, glow) show their colours as they are.
class Renderer : public Component {
public:
    static void Reflect(TypeBuilder<Renderer>& t);
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;
    Color color = Color::white();
    float alpha = 1.0f;
    BlendMode blendMode = BlendMode::Alpha;
    bool lit = true;
    // The outline effect: a band of outlineColor, outlineWidth pixels wide, around the shape's edge; the
    // overlay tints the shape towards overlayColor by its alpha.
    bool outline = false;
    Color outlineColor = Color::red();
    float outlineWidth = 3.0f;
    Color overlayColor = Color::clear();

    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Copies every value of `block` onto the material (a property block).
    void SetPropertyBlock(const Material& block) { material_.Apply(block); }

    // Appends this renderer's triangles for one camera.
    virtual void Draw(RenderContext& ctx) = 0;

    // Local-to-world matrix of a transform, through its parents.
    static Matrix4x4 LocalToWorld(const Transform& t);

    // Bookkeeping of the render system.
    int systemIndex = -1;
    uint32_t enableSequence = 0;

protected:
    // Maps a local mesh to pixels with this renderer's colour, lighting, blend and outline. Returns false
    // when culled (off screen or behind the camera).
    bool EmitMesh(RenderContext& ctx, const LocalMesh& mesh, const Matrix4x4& localToWorld,
                  const Texture* texture = nullptr);
    // Pixels per local unit at the renderer's origin (for choosing how finely to tessellate).
    static float PixelScale(const RenderContext& ctx, const Matrix4x4& localToWorld);
    // The tint every vertex colour is multiplied by.
    Color EffectiveTint() const;

private:
    Material material_;
};

}  // namespace engine
