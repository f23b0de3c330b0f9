#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class UILabel;
}

// At start, moves its object to `specialPosition` when `watchedLabel` shows no text (a language that
// leaves that label empty), so that its neighbours close the gap.
class LocalizedPosition : public engine::Component {
public:
    engine::Ref<engine::UILabel> watchedLabel;
    engine::Vector3 specialPosition;

    void Start() override;
    static void Reflect(engine::TypeBuilder<LocalizedPosition>& t);
};
