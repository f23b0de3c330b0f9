#include "engine/core/EngineContext.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// A fixed table, so that a lookup is one atomic load and never sees a table being moved.
constexpr size_t kMaxSlots = 64;

struct Table {
    std::array<std::atomic<void*>, kMaxSlots> values{};
    std::recursive_mutex mutex;  // creation and reset; a slot's constructor may ask for another slot
    std::vector<std::pair<size_t, std::unique_ptr<void, void (*)(void*)>>> owned;  // in creation order
    std::atomic<size_t> slots{0};
};
Table& T() {
    // Never destroyed: state may be touched during static teardown (a last save, a last log line).
    static Table* t = new Table();
    return *t;
}
}  // namespace

size_t EngineContext::NewSlot() {
    size_t slot = T().slots.fetch_add(1);
    if (slot >= kMaxSlots) std::abort();  // raise kMaxSlots
    return slot;
}

void* EngineContext::Find(size_t slot) {
    return T().values[slot].load(std::memory_order_acquire);
}

void* EngineContext::Emplace(size_t slot, Factory make) {
    Table& t = T();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    if (void* p = t.values[slot].load(std::memory_order_acquire)) return p;
    SlotBase* made = make().release();
    void* value = made->Value();
    t.owned.emplace_back(slot, std::unique_ptr<void, void (*)(void*)>(
                                   made, [](void* p) { delete static_cast<SlotBase*>(p); }));
    t.values[slot].store(value, std::memory_order_release);
    return value;
}

void EngineContext::Reset() {
    Table& t = T();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    // Everything is unlinked before anything is destroyed, so that a destructor asking for a slot gets a
    // fresh one rather than one half torn down.
    auto owned = std::move(t.owned);
    t.owned.clear();
    for (auto& v : t.values) v.store(nullptr, std::memory_order_release);
    while (!owned.empty()) owned.pop_back();
}

}  // namespace engine
