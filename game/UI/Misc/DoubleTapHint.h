#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// The double-tap pictogram: blinks twice, rests, and again, for as long as it is shown (game time).
class DoubleTapHint : public engine::Component {
public:
    engine::Ref<engine::SceneObject> tapPicto;

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<DoubleTapHint>& t);

private:
    engine::Routine AnimateDoubleTap();
};
