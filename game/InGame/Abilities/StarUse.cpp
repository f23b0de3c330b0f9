/*
 * Applies the area effects of a star use around the jellyfish. Magnet and Shockwave share
 * PushBodies, which scans a circle, reduces the colliders to distinct bodies and applies a force
 * that fades with distance; the sign of the force decides between pull and push. Stun sends a
 * message instead of a force. All three hold their targets as handles and resolve them again
 * before use, because a message receiver may destroy objects that are still waiting in the list.
 */
#include "game/InGame/Abilities/StarUse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/Player/Jelly.h"

using engine::Vector2;
using engine::Vector3;

namespace {

struct Ids {
    uint32_t magnetize = engine::NameId::Of("Magnetize");
    uint32_t blowUp = engine::NameId::Of("BlowUp");
    uint32_t stun = engine::NameId::Of("Stun");
};
// The ids are computed once, on the first call, and shared by all later ones.
const Ids& ID() {
    static const Ids ids;
    return ids;
}

// A child effect follows the jellyfish, while the others stay where they were spawned. Either way
// the effect is handed back to its pool after kEffectLifetime.
void SpawnEffect(Jelly& jelly, const char* name, bool asChild) {
    engine::SpawnPool& effects =
        engine::Pools::Get(jelly.world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
    engine::Transform& at = jelly.transform();
    engine::Ref<engine::SceneObject> fx =
        effects.Spawn(name, at.Position(), engine::Quaternion::identity(), asChild ? &at : nullptr);
    if (fx) effects.Despawn(fx.Get(), StarUse::kEffectLifetime);
}

}  // namespace

int StarUse::PushBodies(Vector3 centre, float radius, int layerMask, float force,
                        const std::function<engine::Rigidbody2D*(engine::Collider2D&)>& bodyOf,
                        const std::function<void(engine::Rigidbody2D&)>& beforePush) {
    std::vector<engine::Collider2D*> scan;
    engine::Physics2D::OverlapCircleAll({centre.x, centre.y}, radius, scan, layerMask);
    // The colliders are copied out first: a "Magnetize" or "BlowUp" receiver may change the world.
    std::vector<engine::ObjectHandle> colliders;
    colliders.reserve(scan.size());
    for (engine::Collider2D* c : scan) colliders.push_back(c->Handle());
    // A body is recorded before its callback and force, so the returned count includes bodies that
    // the callback destroyed and bodies whose centre lies too far out to receive a force.
    std::vector<engine::ObjectHandle> pushed;
    for (engine::ObjectHandle h : colliders) {
        auto* collider = dynamic_cast<engine::Collider2D*>(engine::Object::Resolve(h));
        if (!collider) continue;
        engine::Rigidbody2D* body = bodyOf(*collider);
        if (!body) continue;
        if (std::find(pushed.begin(), pushed.end(), body->Handle()) != pushed.end()) continue;
        pushed.push_back(body->Handle());
        if (beforePush) {
            beforePush(*body);
            // The callback may have destroyed the body, so the reference is used again only if its
            // handle still resolves.
            if (!engine::Object::Resolve(pushed.back())) continue;
        }
        Vector3 offset = body->transform().Position() - centre;
        float r = offset.Magnitude();
        // A collider reaches into the circle while its body lies beyond it: no pull from outside.
        float falloff = std::max(0.0f, 1.0f - r / radius);
        // The vector is normalised in 3D before z is dropped, so a depth difference weakens the
        // push: an offset of (3, 0, 4) has length 5 and leaves only 0.6 along x.
        Vector3 u = offset.Normalized();
        if (falloff > 0.0f) body->AddForce(Vector2{u.x, u.y} * (force * falloff));
    }
    return static_cast<int>(pushed.size());
}

void StarUse::Magnet(Jelly& jelly, bool withShockwave) {
    if (!withShockwave) engine::AudioSystem::Get().Play("SFX_Shockwave");
    SpawnEffect(jelly, "FX_Magnet", true);
    // The negated force turns the outward push into a pull.
    PushBodies(
        jelly.transform().Position(), kMagnetRadius, jelly.magnetLayerMask, -jelly.magnetForce,
        [](engine::Collider2D& c) { return c.attachedRigidbody(); },
        [](engine::Rigidbody2D& body) { body.gameObject().SendMessage(ID().magnetize, {}, false); });
}

void StarUse::Shockwave(Jelly& jelly, bool withMagnet) {
    int mask = withMagnet ? jelly.shockwaveLayerMaskNoPrey : jelly.shockwaveLayerMask;
    if (jelly.gameCamera) jelly.gameCamera->Shockwave();
    engine::AudioSystem::Get().Play("SFX_Shockwave");
    SpawnEffect(jelly, "FX_Shockwave", false);
    PushBodies(jelly.transform().Position(), kShockwaveRadius, mask, jelly.shockwaveForce,
               [](engine::Collider2D& c) -> engine::Rigidbody2D* {
                   // A boulder's colliders sit on children of the object that carries its body.
                   if (c.CompareTag("Boulder")) {
                       engine::Transform* parent = c.transform().Parent();
                       // A boulder collider without a parent yields no body and is skipped.
                       return parent ? parent->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
                   }
                   // Sent while the body is being looked up, so a plantern gets the message even
                   // if it has no body to push.
                   if (c.CompareTag("Plantern")) c.gameObject().SendMessage(ID().blowUp, {}, false);
                   return c.attachedRigidbody();
               });
}

void StarUse::Stun(Jelly& jelly) {
    SpawnEffect(jelly, "FX_StunFlash", false);
    Vector3 at = jelly.transform().Position();
    std::vector<engine::Collider2D*> scan;
    engine::Physics2D::OverlapCircleAll({at.x, at.y}, kStunRadius, scan, jelly.stunLayerMask);
    // A creature with several colliders in reach is told once.
    std::vector<engine::ObjectHandle> targets;
    // Duplicates are judged by the scene object, not by the collider, since the message goes to
    // the object.
    for (engine::Collider2D* c : scan)
        if (std::find(targets.begin(), targets.end(), c->gameObject().Handle()) == targets.end())
            targets.push_back(c->gameObject().Handle());
    for (engine::ObjectHandle h : targets)
        if (auto* o = dynamic_cast<engine::SceneObject*>(engine::Object::Resolve(h)))
            o->SendMessage(ID().stun, {}, false);
}
