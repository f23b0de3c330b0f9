/*
 * Plays a list of sprites once and then triggers the application's start-up. Start resolves the
 * sprite names into sprites_ and launches SafeStart, which steps through them on a timer. Both
 * ways out of that routine go through Finish, so Init is called even when there are no frames.
 */
#include "game/Services/TextureSwapAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Services/InitApp.h"

void TextureSwapAnimation::Reflect(engine::TypeBuilder<TextureSwapAnimation>& t) {
    t.Field("initApp", &TextureSwapAnimation::initApp)
        .Field("thisRenderer", &TextureSwapAnimation::thisRenderer)
        .Field("frames", &TextureSwapAnimation::frames)
        .Routine("SafeStart", &TextureSwapAnimation::SafeStart);
}

void TextureSwapAnimation::Awake() {
    // Hidden until the start delay is over, so that the renderer's initial content does not show.
    if (thisRenderer) thisRenderer->SetEnabled(false);
}

void TextureSwapAnimation::Start() {
    totalFrames = static_cast<int>(frames.size());
    sprites_.clear();
    sprites_.reserve(frames.size());
    for (const engine::AssetRef& f : frames) {
        const engine::Sprite* s = engine::Atlas::FindSprite(f.name);
        if (!s) engine::Log::Errorf("TextureSwapAnimation: no sprite '{0}'; that frame is skipped.", f.name);
        // A missing sprite is stored as null to keep sprites_ as long as totalFrames; its turn
        // still takes one interval, with the previous frame left on screen.
        sprites_.push_back(s);
    }
    StartRoutine("SafeStart");
}

engine::Routine TextureSwapAnimation::SafeStart() {
    engine::Time::SetTimeScale(1.0f);
    co_await engine::Seconds(kStartDelay);
    if (thisRenderer) thisRenderer->SetEnabled(true);
    if (totalFrames == 0) {
        // Without frames there is nothing to wait for: the start-up must still run.
        engine::Log::Error("TextureSwapAnimation: no frames to show.");
        Finish();
        co_return;
    }
    int index = 0;
    while (!animFinished) {
        const engine::Sprite* frame = sprites_[static_cast<size_t>(index)];
        if (frame && thisRenderer) thisRenderer->SetSprite(frame);
        ++index;
        // With three frames index reaches 3 here, and Finish ends the loop before sprites_[3]
        // could be read.
        if (index == totalFrames) Finish();
        co_await engine::Seconds(kFrameInterval);
    }
}

void TextureSwapAnimation::Finish() {
    animFinished = true;
    if (initApp) initApp->Init();
}
