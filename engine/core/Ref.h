#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component. It reads as empty once its target is destroyed,
// so `if (!ref)` is the test for "has been destroyed". Holding one never keeps the target alive.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->Handle();
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.Handle()) {}

    T* Get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_ || (!Get() && !o.Get()); }
    bool operator==(const T* p) const { return Get() == p; }
    ObjectHandle Handle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    ObjectHandle handle_;
};

}  // namespace engine
