/*
 * Points hint sprites around the jellyfish towards prey, light zones and bulbs found in one circle
 * scan. ActivateSupersense stores the hits, SelectDetections picks up to kMaxHints of them a frame
 * later, and DisplayHints then moves the sprites on each fixed step until time runs out. Entry i
 * of `selectedDetections` belongs to sprite i, and both are limited by `totalSelectedDetections`.
 * `supersenseEnabled` is the shared stop signal: a reset or teleportation clears it, and the
 * display loop ends at its next step.
 */
#include "game/InGame/Abilities/Supersense.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/GameManager.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

using engine::Vector2;
using engine::Vector3;
using Tovek::Events::EventManager;

namespace {
// Compared with squared lengths to avoid a square root: 100 means 10 units and 225 means 15.
constexpr float kFarPrey = 100.0f;  // squared distances beyond which a hint is dimmed
constexpr float kFarLight = 225.0f;
constexpr float kFarAlpha = 0.5f;
}  // namespace

void Supersense::Reflect(engine::TypeBuilder<Supersense>& t) {
    t.Field("range", &Supersense::range);
    t.Field("minDistanceSqr", &Supersense::minDistanceSqr);
    t.Field("duration", &Supersense::duration);
    t.Field("supersenseLayerMask", &Supersense::supersenseLayerMask);
    t.Field("hintSprites", &Supersense::hintSprites);
    t.Field("smallHintSize", &Supersense::smallHintSize);
    t.Field("mediumHintSize", &Supersense::mediumHintSize);
    t.Field("bigHintSize", &Supersense::bigHintSize);
    t.Routine("SelectDetections", &Supersense::SelectDetections);
    t.Routine("DisplayHints", &Supersense::DisplayHints);
}

void Supersense::Awake() {
    thisTransform = &transform();
    gameManager = GameManager::Instance();
}

void Supersense::OnEnable() {
    Subscribe();
}

void Supersense::OnDisable() {
    if (applicationQuitting) return;
    Unsubscribe();
}

// The flag pairs each registration with one removal, however often the component is enabled or
// disabled.
void Supersense::Subscribe() {
    if (subscribed_) return;
    EventManager::AddListener(this, &Supersense::OnGameReset);
    if (GameManager* hub = gameManager.Get()) hub->OnTeleportation.Add(this, &Supersense::DisableSupersense);
    subscribed_ = true;
}

void Supersense::Unsubscribe() {
    if (!subscribed_) return;
    if (EventManager::HasInstance()) EventManager::RemoveListener(this, &Supersense::OnGameReset);
    if (GameManager* hub = gameManager.Get())
        hub->OnTeleportation.Remove(this, &Supersense::DisableSupersense);
    subscribed_ = false;
}

void Supersense::OnGameReset(const Tovek::Events::EventGameReset&) {
    DisableSupersense();
}

// A scan that finds nothing starts no routine, so hints from an earlier scan keep running to their
// own end.
void Supersense::ActivateSupersense() {
    Vector3 centre = thisTransform->LocalPosition();
    std::vector<engine::Collider2D*> scan;
    engine::Physics2D::OverlapCircleAll({centre.x, centre.y}, range, scan, supersenseLayerMask);
    detectedColliders.clear();
    for (engine::Collider2D* c : scan) detectedColliders.push_back(c->Handle());
    if (!detectedColliders.empty()) StartRoutine("SelectDetections");
}

engine::Routine Supersense::SelectDetections() {
    co_await engine::NextFrame();
    totalSelectedDetections = 0;
    detectedCrystalsDirections.clear();
    detectedPlanternsDirections.clear();
    Vector3 centre = thisTransform->LocalPosition();
    for (engine::ObjectHandle h : detectedColliders) {
        // Detections are taken in scan order, not by distance, and all kinds share the same
        // kMaxHints places.
        if (totalSelectedDetections >= kMaxHints) break;
        auto* c = dynamic_cast<engine::Collider2D*>(engine::Object::Resolve(h));
        // A frame has passed since the scan, so a collider may be gone by now.
        if (!c) continue;
        Vector3 at = c->transform().Position();
        float dx = at.x - centre.x, dy = at.y - centre.y;
        float d2 = dx * dx + dy * dy;
        // Things this close get no hint.
        if (d2 <= minDistanceSqr) continue;
        if (c->CompareTag("Prey")) {
            Select(at, smallHintSize, d2 > kFarPrey);
        } else if (c->CompareTag("LightZone")) {
            // Light zones and bulbs are thinned out by direction, each against its own list, so a
            // bulb may share a direction with a light zone. Prey is not thinned out.
            if (NewDirection(detectedCrystalsDirections, at)) Select(at, bigHintSize, d2 > kFarLight);
        } else if (c->gameObject().name == "Bulb") {
            if (NewDirection(detectedPlanternsDirections, at)) Select(at, mediumHintSize, d2 > kFarLight);
        }
    }
    // Sprites left over from a larger earlier selection are switched off: with 2 detections now,
    // those from index 2 up are hidden.
    for (int i = totalSelectedDetections; i < kMaxHints; ++i)
        if (static_cast<size_t>(i) < hintSprites.size() && hintSprites[static_cast<size_t>(i)])
            hintSprites[static_cast<size_t>(i)]->SetEnabled(false);
    if (totalSelectedDetections == 0) {
        // Nothing worth a hint: whatever an earlier scan still shows goes with this one.
        supersenseEnabled = false;
        co_return;
    }
    supersenseEnabled = true;
    // One display at a time: a new scan takes over the running one's hints and end time.
    if (display_) StopRoutine(display_);
    display_ = StartRoutine("DisplayHints");
}

// The caller must have checked kMaxHints. The counter rises even when the sprite is missing, which
// keeps positions and sprites on the same index.
void Supersense::Select(Vector3 position, int size, bool far) {
    size_t i = static_cast<size_t>(totalSelectedDetections);
    selectedDetections[i] = position;
    ++totalSelectedDetections;
    if (i >= hintSprites.size() || !hintSprites[i]) return;
    engine::UISprite& hint = *hintSprites[i];
    hint.SetDimensions(size, size);
    hint.SetEnabled(true);
    hint.SetAlpha(far ? kFarAlpha : 1.0f);
}

bool Supersense::NewDirection(std::vector<Vector2>& directions, Vector3 position) const {
    Vector3 centre = thisTransform->LocalPosition();
    Vector2 u = Vector2{position.x - centre.x, position.y - centre.y}.Normalized();
    // For unit vectors the dot product is the cosine of the angle between them, so a value above
    // kSameDirection means nearly the same bearing. The first detection on a bearing keeps the
    // hint, even if a later one is nearer.
    for (Vector2 d : directions)
        if (Vector2::Dot(u, d) > kSameDirection) return false;
    directions.push_back(u);
    return true;
}

engine::Routine Supersense::DisplayHints() {
    endTime = engine::Time::time() + duration;
    while (true) {
        co_await engine::NextFixedStep();
        if (engine::Time::time() >= endTime || !supersenseEnabled) break;
        PlaceHints(engine::Time::fixedDeltaTime());
    }
    // Cleared before the routine ends, so that the next scan does not try to stop a display that
    // has already finished.
    display_ = {};
    DisableSupersense();
}

// The targets keep the positions they had at selection, while the jellyfish's own position is read
// anew each step, so the hints turn as it swims past.
void Supersense::PlaceHints(float dt) {
    GameManager* hub = gameManager.Get();
    engine::Camera* cam = hub && hub->mainCamera ? hub->mainCamera.Get() : engine::Camera::main();
    if (!cam) return;
    Vector3 own = thisTransform->Position();
    Vector3 viewport = cam->WorldToViewportPoint(own);
    // During the last kFadeTime each step takes kFadeRate * dt off the alpha. A dimmed hint starts
    // at 0.5 and so reaches zero in half the time of a full one.
    bool fading = endTime - engine::Time::time() <= kFadeTime;
    int count = std::min(totalSelectedDetections, static_cast<int>(hintSprites.size()));
    for (int i = 0; i < count; ++i) {
        engine::UISprite* hint = hintSprites[static_cast<size_t>(i)].Get();
        if (!hint) continue;
        engine::UIRoot* root = hint->root();
        engine::Transform* parent = hint->transform().Parent();
        if (!root || !parent) continue;
        // Viewport y grows upwards and pixel y downwards, hence the flip: viewport (0.5, 0.75) on
        // an 800 x 600 screen becomes pixel (400, 150).
        Vector2 pixel{viewport.x * static_cast<float>(root->screenWidth()),
                      (1.0f - viewport.y) * static_cast<float>(root->screenHeight())};
        // The sprite is placed by local position, so the UI point is first brought into its
        // parent's space; kHintDistance is therefore measured in the parent's units.
        Vector2 anchor = engine::Widget::RootMatrixOf(*parent).Inverse().Apply(root->ScreenToUI(pixel));
        Vector3 target = selectedDetections[static_cast<size_t>(i)];
        Vector2 u = Vector2{target.x - own.x, target.y - own.y}.Normalized();
        Vector2 at = anchor + u * kHintDistance;
        hint->transform().SetLocalPosition({at.x, at.y, 0.0f});
        if (fading && hint->alpha() > 0.0f) hint->SetAlpha(std::max(0.0f, hint->alpha() - kFadeRate * dt));
    }
}

void Supersense::DisableSupersense() {
    // Returning early makes repeated calls harmless, such as the one DisplayHints makes after a
    // reset has already hidden the hints.
    if (!supersenseEnabled) return;
    supersenseEnabled = false;
    for (const auto& hint : hintSprites)
        if (hint) hint->SetEnabled(false);
}
