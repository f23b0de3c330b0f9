/*
 * Opens and closes an anemone on trigger events, with anemoneState saying which turn may start.
 * The trigger handlers record playerIn and start a turn from a resting state; Open and Close both
 * run Turn and then look at playerIn again.
 */
#include "game/InGame/AI/Anemone.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

void Anemone::Reflect(engine::TypeBuilder<Anemone>& t) {
    t.Field("thisAnimation", &Anemone::thisAnimation);
    t.Routine("Open", &Anemone::Open);
    t.Routine("Close", &Anemone::Close);
}

void Anemone::OnEnable() {
    anemoneState = anemoneStates::closed;
    playerIn = false;
    if (thisAnimation) thisAnimation->Play("idleClosed");
}

void Anemone::OnTriggerEnter2D(engine::Collider2D&) {
    playerIn = true;
    if (anemoneState == anemoneStates::closed && gameObject().activeInHierarchy()) StartRoutine(Open());
}

void Anemone::OnTriggerExit2D(engine::Collider2D&) {
    playerIn = false;
    if (anemoneState == anemoneStates::open && gameObject().activeInHierarchy()) StartRoutine(Close());
}

engine::Routine Anemone::Turn(const char* clip, const char* rest, anemoneStates during, anemoneStates after) {
    // The random wait of up to a second puts anemones touched together out of step.
    co_await engine::Seconds(engine::Random::Range(0.0f, 1.0f));
    if (engine::Animation* a = thisAnimation.Get()) {
        a->CrossFade(clip, 0.3f);
        a->CrossFadeQueued(rest, 0.5f);
    }
    anemoneState = during;
    while (thisAnimation && thisAnimation->IsPlaying(clip)) co_await engine::Seconds(0.5f);
    anemoneState = after;
}

engine::Routine Anemone::Open() {
    co_await Turn("open", "idleOpen", anemoneStates::opening, anemoneStates::open);
    // An exit during the opening starts nothing in OnTriggerExit2D, because the state is not yet
    // open, so it is made good here.
    if (!playerIn) StartRoutine(Close());
}

engine::Routine Anemone::Close() {
    co_await Turn("close", "idleClosed", anemoneStates::closing, anemoneStates::closed);
    if (playerIn) StartRoutine(Open());
}
