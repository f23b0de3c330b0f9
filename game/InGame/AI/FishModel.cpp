/*
 * Turns four swim values from a renderer's material into the pose of a flat model, once per
 * LateUpdate. Awake has to run first, because it stores the rest rotation and scale that later
 * poses start from. LateUpdate faces, leans and sways the body itself, then passes tail, jaw and
 * fins to Pose, which skips a part that is not set.
 */
#include "game/InGame/AI/FishModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
struct Ids {
    int swimPhase = engine::Shader::PropertyToID("_SwimPhase");
    int attackState = engine::Shader::PropertyToID("_AttackState");
    int zRotationAmplitude = engine::Shader::PropertyToID("_ZRotationAmplitude");
    int tailPitch = engine::Shader::PropertyToID("_TailPitch");
};
// Built on the first call rather than at program load, when the engine's own statics might not be
// ready yet.
const Ids& SwimIds() {
    static const Ids ids;
    return ids;
}
}  // namespace

void FishModel::Reflect(engine::TypeBuilder<FishModel>& t) {
    t.Field("swimRenderer", &FishModel::swimRenderer);
    t.Field("tail", &FishModel::tail);
    t.Field("jaw", &FishModel::jaw);
    t.Field("finTop", &FishModel::finTop);
    t.Field("finBottom", &FishModel::finBottom);
    t.Field("finSide", &FishModel::finSide);
    t.Field("tailSwing", &FishModel::tailSwing);
    t.Field("jawOpen", &FishModel::jawOpen);
    t.Field("finFlap", &FishModel::finFlap);
    t.Field("turnWidth", &FishModel::turnWidth);
    t.Field("maxPitch", &FishModel::maxPitch);
}

void FishModel::Awake() {
    auto rest = [](const engine::Ref<engine::SceneObject>& part) {
        Rest r;
        if (part) {
            r.rotation = part->transform.LocalRotation();
            r.scale = part->transform.LocalScale();
        }
        return r;
    };
    tailRest_ = rest(tail);
    jawRest_ = rest(jaw);
    finTopRest_ = rest(finTop);
    finBottomRest_ = rest(finBottom);
    finSideRest_ = rest(finSide);
    restScale_ = transform().LocalScale();
}

void FishModel::Pose(const engine::Ref<engine::SceneObject>& part, const Rest& rest, float degrees,
                     float scaleY) {
    engine::SceneObject* o = part.Get();
    if (!o) return;
    // Starts from the stored rest, not the current rotation; otherwise each frame's angle would
    // add to the last and the part would spin.
    o->transform.SetLocalRotation(rest.rotation * Quaternion::AngleAxis(degrees, Vector3::forward()));
    if (scaleY != 1.0f) o->transform.SetLocalScale({rest.scale.x, rest.scale.y * scaleY, rest.scale.z});
}

void FishModel::LateUpdate() {
    // Without a renderer these values stand: the model still faces and leans, but its wave is
    // frozen at phase 0.
    float phase = 0.0f, attack = 0.0f, amplitude = 3.0f, pitch = 0.0f;
    if (const engine::Renderer* r = swimRenderer.Get()) {
        const Ids& ids = SwimIds();
        const engine::Material& m = r->material();
        phase = m.GetFloat(ids.swimPhase);
        attack = m.GetFloat(ids.attackState);
        amplitude = m.GetFloat(ids.zRotationAmplitude, 3.0f);
        pitch = m.GetFloat(ids.tailPitch);
    }

    // The creature tilts its model as a 3D body whose forward axis trails behind the head: the head
    // points along -forward. Face that way in the plane.
    engine::Transform& self = transform();
    Vector3 head = self.Parent() ? -self.Parent()->Forward() : Vector3::right();
    // With the default turnWidth of 0.35, a head.x of 0.175 gives 0.5, half the width, and 0.35 or
    // more gives the full width. The floor of 0.01 prevents division by zero.
    float facing = engine::Mathf::Clamp(head.x / std::max(0.01f, turnWidth), -1.0f, 1.0f);
    float side = facing < 0.0f ? -1.0f : 1.0f;
    float lean = std::atan2(head.y, std::max(0.001f, std::fabs(head.x))) * engine::Mathf::Rad2Deg;
    lean = engine::Mathf::Clamp(lean, -maxPitch, maxPitch);
    float sway = std::sin(phase) * amplitude * 0.6f;
    // Lean is measured from the horizontal on either side, so the mirrored model needs the
    // opposite sign. A head at (-0.8, 0.6) leans 36.9 degrees and is turned by -36.9, which points
    // it up and left.
    self.SetRotation(Quaternion::AngleAxis((lean + sway) * side, Vector3::forward()));
    // Never quite flat, so that a turning fish keeps a sliver of itself.
    float width = std::copysign(std::max(0.12f, std::fabs(facing)), facing);
    self.SetLocalScale({restScale_.x * width, restScale_.y, restScale_.z});

    // The tail follows the body by 1.2 radians, so the wave seems to run backwards along the fish.
    // At amplitude 3 it swings up to 16 + 4.5 = 20.5 degrees.
    float swing = std::sin(phase - 1.2f) * (tailSwing + amplitude * 1.5f);
    Pose(tail, tailRest_, swing + pitch * 12.0f, 1.0f - 0.3f * std::fabs(pitch));
    Pose(jaw, jawRest_, -attack * jawOpen);
    Pose(finTop, finTopRest_, std::sin(phase + 0.6f) * finFlap * 0.5f);
    Pose(finBottom, finBottomRest_, -std::sin(phase + 0.9f) * finFlap * 0.5f);
    Pose(finSide, finSideRest_, std::sin(phase * 2.0f) * finFlap);
}
