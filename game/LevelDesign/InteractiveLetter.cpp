/*
 * Runs a letter through its life: Awake records the resting pose and hides the renderer, enabling
 * starts the delayed fly-in, and a touch swaps the fly-in for a drift and fade that ends by
 * deactivating this object. The movement, turn and fade are separate tweens, kept so that a touch
 * can stop them.
 */
#include "game/LevelDesign/InteractiveLetter.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Renderer.h"

namespace {
constexpr const char* kTint = "_TintColor";
}  // namespace

void InteractiveLetter::Reflect(engine::TypeBuilder<InteractiveLetter>& t) {
    t.Field("letter", &InteractiveLetter::letter);
    t.Field("activationDelay", &InteractiveLetter::activationDelay);
    t.Field("animFromPosition", &InteractiveLetter::animFromPosition);
    t.Field("animFromRotation", &InteractiveLetter::animFromRotation);
    t.Field("animFromDuration", &InteractiveLetter::animFromDuration);
    t.Field("letterColor", &InteractiveLetter::letterColor);
    t.Field("animatedAlpha", &InteractiveLetter::animatedAlpha);
}

void InteractiveLetter::Awake() {
    engine::SceneObject* l = letter.Get();
    // Without a letter the renderer and collider references stay empty, and Appear and Disappear
    // stop early too.
    if (!l) return;
    // Each renderer owns its material, so the tint is this letter's alone.
    renderer_ = l->GetComponent<engine::Renderer>();
    collider_ = l->GetComponent<engine::Collider2D>();
    // The resting pose must be read before Appear moves the letter, since it is where the tweens
    // end.
    restPosition_ = l->transform.LocalPosition();
    restRotation_ = l->transform.LocalEulerAngles();
    // `animFromPosition` is an offset from the resting place, whereas `animFromRotation` is used
    // as the starting angles themselves.
    flyInStart_ = restPosition_ + animFromPosition;
    if (engine::Renderer* r = renderer_.Get()) {
        r->material().SetColor(kTint, letterColor);
        // Hidden until Appear switches it on after the delay.
        r->SetEnabled(false);
    }
}

void InteractiveLetter::SetTintAlpha(float a) {
    engine::Renderer* r = renderer_.Get();
    if (!r) return;
    // The current colour is read back so that only its alpha changes.
    engine::Color c = r->material().GetColor(kTint, letterColor);
    c.a = a;
    r->material().SetColor(kTint, c);
}

void InteractiveLetter::OnEnable() {
    StartRoutine(Appear());
}

engine::Routine InteractiveLetter::Appear() {
    co_await engine::Seconds{activationDelay};
    engine::SceneObject* l = letter.Get();
    if (!l) co_return;
    if (engine::Renderer* r = renderer_.Get()) r->SetEnabled(true);
    l->transform.SetLocalPosition(flyInStart_);
    l->transform.SetLocalEulerAngles(animFromRotation);
    move_ = engine::Tween::LocalMove(l->transform, restPosition_, animFromDuration)
                .SetEase(engine::Ease::OutQuad);
    turn_ = engine::Tween::LocalRotate(l->transform, restRotation_, animFromDuration)
                .SetEase(engine::Ease::OutQuad);
    // The fade has its own length of 0.5 s, independent of `animFromDuration`, so the letter can
    // be fully visible while still flying in.
    fade_ = engine::Tween::Value(0.0f, animatedAlpha, kFadeInDuration, [this](float a) {
                SetTintAlpha(a);
            }).SetTarget(&gameObject());
}

void InteractiveLetter::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::Collider2D& other = collision.collider();
    // Contacts with any other tag leave the letter as it is.
    if (!other.CompareTag("Player") && !other.CompareTag("Wall") && !other.CompareTag("Deadly")) return;
    move_.Kill();
    turn_.Kill();
    // `touched` keeps a further contact from starting the fade-out again.
    if (!touched) Disappear();
}

void InteractiveLetter::Disappear() {
    touched = true;
    engine::SceneObject* l = letter.Get();
    if (!l) return;
    // The fade-in must stop first, or both fades would write the same alpha.
    fade_.Kill();
    move_ = engine::Tween::MoveZ(l->transform, kDriftToZ, kFadeOutDuration).SetEase(engine::Ease::OutQuad);
    animatedAlpha = 0.0f;
    fade_ = engine::Tween::Value(1.0f, 0.0f, kFadeOutDuration, [this](float a) { SetTintAlpha(a); })
                .SetTarget(&gameObject())
                .OnComplete([this] { gameObject().SetActive(false); });
    StartRoutine(DisableColliderLater());
}

// The collider goes 2 s into the 3 s fade, so the letter stops blocking about a second before it
// is gone.
engine::Routine InteractiveLetter::DisableColliderLater() {
    co_await engine::Seconds{kColliderOffAfter};
    if (engine::Collider2D* c = collider_.Get()) c->SetEnabled(false);
}
