#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine
class InitApp;

// The intro of the scene "Init": after half a second, shows its frames one after the other on a quad,
// one every 0.03 s, and hands over to the start-up once the last one is on screen (where it stays).
class TextureSwapAnimation : public engine::Component {
public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kFrameInterval = 0.03f;

    engine::Ref<InitApp> initApp;
    engine::Ref<engine::SpriteRenderer> thisRenderer;
    // Sprites ("atlas/sprite"), in order.
    std::vector<engine::AssetRef> frames;
    bool animFinished = false;
    int totalFrames = 0;

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<TextureSwapAnimation>& t);

private:
    engine::Routine SafeStart();
    void Finish();

    // Frames resolved once when the scene starts, so that the swap itself looks nothing up.
    std::vector<const engine::Sprite*> sprites_;
};
