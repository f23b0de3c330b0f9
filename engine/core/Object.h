#pragma once
#include <cstdint>

namespace engine {

// A handle into the table of live engine objects: an index plus a generation, so that a handle to a
// destroyed object never resolves to a later object that reuses the slot.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

// Base of scene objects and components: registers itself in the handle table for Ref<T>.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }
    // Creation order, unique for the process; used to break ties deterministically.
    uint64_t InstanceId() const { return instanceId_; }

    static Object* Resolve(ObjectHandle h);

private:
    ObjectHandle handle_;
    uint64_t instanceId_;
};

}  // namespace engine
