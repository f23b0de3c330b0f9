#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animation;
}

// An anemone that opens its tentacles while something is inside it and closes them when it is alone.
class Anemone : public engine::Component {
public:
    enum class anemoneStates : int32_t { closed = 0, closing = 1, open = 2, opening = 3 };

    engine::Ref<engine::Animation> thisAnimation;
    bool playerIn = false;
    anemoneStates anemoneState = anemoneStates::closed;

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    static void Reflect(engine::TypeBuilder<Anemone>& t);

private:
    engine::Routine Open();
    engine::Routine Close();
    // One half of the cycle: the clip plays out, then its resting loop.
    engine::Routine Turn(const char* clip, const char* rest, anemoneStates during, anemoneStates after);
};
