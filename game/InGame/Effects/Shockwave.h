#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

// A pooled ring of force: it grows from a tenth of its size to full over 0.2 s, then goes back to the
// pool "Effects".
class Shockwave : public engine::Component {
public:
    static constexpr float kStartScale = 0.1f;
    static constexpr float kGrowDuration = 0.2f;

    static void Reflect(engine::TypeBuilder<Shockwave>&) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween grow_;
};
