#pragma once
#include <cstddef>
#include <memory>

namespace engine {

// The engine's process-wide services in one place: each module keeps its state (the content folder, the
// random generator, shader global values, the content caches, the platform stand-ins) as a slot of this
// context, made on first use. Reset() drops every slot at once, so that a test starts from a fresh
// engine in one call; it must not run while a World is alive.
//
// What is not state stays outside: registered component types, interned names and shader global ids,
// object handles and the log live for the whole process.
class EngineContext {
public:
    template <typename T>
    static T& Get() {
        static const size_t slot = NewSlot();
        if (void* p = Find(slot)) return *static_cast<T*>(p);
        return *static_cast<T*>(Emplace(slot, [] { return std::unique_ptr<SlotBase>(new Holder<T>()); }));
    }
    // Destroys every slot, the newest first.
    static void Reset();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void* Value() = 0;
    };
    template <typename T>
    struct Holder final : SlotBase {
        T value{};
        void* Value() override { return &value; }
    };
    using Factory = std::unique_ptr<SlotBase> (*)();
    static size_t NewSlot();
    static void* Find(size_t slot);
    static void* Emplace(size_t slot, Factory make);
};

}  // namespace engine
