#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Transform;
class UISprite;
}  // namespace engine
namespace Tovek::Events {
struct EventGameReset;
}
class GameManager;

// The sense ability, on the player: a star use scans around the jellyfish once and shows up to ten hints
// at the screen's edge of the jellyfish, pointing at prey (tag "Prey"), light crystals (tag "LightZone")
// and plantern bulbs (objects named "Bulb"). Crystals and bulbs get one hint per direction; prey are not
// thinned out. The hints fade over their last 2 s and vanish at a teleport or a game reset.
class Supersense : public engine::Component {
public:
    static constexpr int kMaxHints = 10;
    static constexpr float kHintDistance = 150.0f;  // UI units from the jellyfish to its hints
    static constexpr float kSameDirection = 0.8f;   // dot product above which two hints share a direction
    static constexpr float kFadeTime = 2.0f;
    static constexpr float kFadeRate = 0.8f;

    engine::Transform* thisTransform = nullptr;
    engine::Ref<GameManager> gameManager;
    float range = 30.0f;
    float minDistanceSqr = 16.0f;
    float duration = 6.0f;
    float endTime = 0.0f;
    // Everything by default: the scan sorts what it finds by tag and name, whatever layer it is on.
    engine::LayerMask supersenseLayerMask{engine::kAllLayers};
    // The hint widgets, index-matched; the window tree hands them over when the template leaves them empty.
    std::vector<engine::Ref<engine::UISprite>> hintSprites;
    std::array<engine::Vector3, kMaxHints> selectedDetections{};
    // The last scan's colliders, by handle: the selection reads them a frame later, when some may be gone.
    std::vector<engine::ObjectHandle> detectedColliders;
    int totalSelectedDetections = 0;
    bool supersenseEnabled = false;
    int smallHintSize = 40;
    int mediumHintSize = 55;
    int bigHintSize = 80;
    std::vector<engine::Vector2> detectedCrystalsDirections;
    std::vector<engine::Vector2> detectedPlanternsDirections;
    bool applicationQuitting = false;

    void ActivateSupersense();
    void DisableSupersense();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { applicationQuitting = true; }

    static void Reflect(engine::TypeBuilder<Supersense>& t);

private:
    engine::Routine SelectDetections();
    engine::Routine DisplayHints();
    // Selects the collider at `position` with a hint of `size`; `far` dims it.
    void Select(engine::Vector3 position, int size, bool far);
    bool NewDirection(std::vector<engine::Vector2>& directions, engine::Vector3 position) const;
    void PlaceHints(float dt);
    void OnGameReset(const Tovek::Events::EventGameReset&);
    void Subscribe();
    void Unsubscribe();

    engine::RoutineId display_{};
    bool subscribed_ = false;
};
