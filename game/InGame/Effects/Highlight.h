#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Outlines its object through the renderer's outline effect and tints it with an overlay; with
// `disableAtCollision` the object goes at its first contact.
class Highlight : public engine::Component {
public:
    engine::Color outlineColor = engine::Color::red();
    engine::Color overlayColor = engine::Color::red();
    bool disableAtCollision = false;

    static void Reflect(engine::TypeBuilder<Highlight>& t);
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Disable();

private:
    bool applied_ = false;
};
