#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws an atlas sprite ("atlas/sprite") as a quad in the XY plane, sized by the sprite's pixels per unit
// (or `size` when set), around its pivot.
class SpriteRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<SpriteRenderer>& t);
    void Draw(RenderContext& ctx) override;

    AssetRef sprite;
    Vector2 size{0.0f, 0.0f};  // world units; zero takes the sprite's own size
    bool flipX = false;
    bool flipY = false;

    // Sets the sprite directly (the name follows).
    void SetSprite(const Sprite* s);
    const Sprite* currentSprite();

private:
    const Sprite* resolved_ = nullptr;
    std::string resolvedName_;
    uint64_t generation_ = 0;
    LocalMesh mesh_;
    struct Key {
        const Sprite* sprite;
        uint64_t version;
        Vector2 size;
        bool flipX, flipY;
        bool operator==(const Key&) const = default;
    } built_{};
};

}  // namespace engine
