/*
 * Passes the 2D collider, joint and rigid body classes to RegisterComponent, one call per type.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterComponent<BoxCollider2D>();
    RegisterComponent<ChainCollider2D>();
    RegisterComponent<CircleCollider2D>();
    // The base class is registered beside its shapes; PolygonCollider2D names it as its base in
    // Reflect.
    RegisterComponent<Collider2D>();
    RegisterComponent<DistanceJoint2D>();
    RegisterComponent<EdgeCollider2D>();
    RegisterComponent<HingeJoint2D>();
    RegisterComponent<Joint2D>();
    RegisterComponent<PolygonCollider2D>();
    // A further physics component type needs its own call here and its header included above.
    RegisterComponent<Rigidbody2D>();
}

}  // namespace engine
