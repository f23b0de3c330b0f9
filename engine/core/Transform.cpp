/*
 * Stores position, rotation and scale relative to the parent and derives the world values by
 * walking up the parent chain on each call. World setters convert into the parent's space and end
 * in the local setters, which stamp the change. SetParent relinks the tree and then lets the
 * owning object adjust its scene and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// One counter for all transforms, so a later change has a higher stamp than any earlier one.
uint64_t g_stamp = 1;
// An axis scaled to zero cannot be inverted; it gives 0 instead of infinity or NaN.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

void Transform::Touch() {
    stamp_ = ++g_stamp;
}

// Moving a parent moves its children without touching their stamps, so the newest stamp in the
// chain counts: own 5 and parent 9 give 9. An unchanged result means the world placement has not
// been altered.
uint64_t Transform::WorldStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalized on each write, so rounding errors do not build up over repeated turns.
    localRotation_ = q.Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

// Multiplies scales axis by axis and ignores rotation, so it cannot express the skew a rotated
// child gets under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// Scale, then rotation, then position. With position x 1, scale 2 and no rotation, x 3 becomes 7;
// the inverse undoes the steps backwards, (7 - 1) / 2 = 3.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

// Leaves out position, so it suits offsets and not places.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(localRotation_.Inverse() * inParent, localScale_);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point: around x 1, an object at x 3 turned 180 degrees about the y
    // axis lands at x -1.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

// Only unlinks; the stamp and the active state are left to SetParent.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before relinking, because these values depend on the old parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = parent ? (parent->Rotation().Inverse() * wr).Normalized() : wr;
        localScale_ = parent ? SafeDivide(ws, parent->LossyScale()) : ws;
    }
    // Needed even when the local values are kept, since the new parent changes the world
    // placement.
    Touch();
    // Comes last because it may run component callbacks, which must see the finished links and
    // values.
    owner_->OnParentChanged(wasActive);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Each path part names a direct child, and the first match wins: "arm/hand" looks for "hand" only
// under the first "arm". An empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts after removal: moving A to 2 in A, B, C gives B, C, A. An index out of
    // range, negative included, means last.
    if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
    sib.insert(sib.begin() + index, this);
}

}  // namespace engine
