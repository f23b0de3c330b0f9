#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A list of callbacks raised by a widget (click, change, finish). Invoking works on a copy, so a
// callback may add or remove callbacks, or destroy the widget that owns the list: when `owner` is
// given, the remaining callbacks are skipped once it has been destroyed (their sender would dangle).
template <typename... Args>
class UICallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Callback cb) {
        entries_.push_back({++lastId_, std::move(cb)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    template <typename Owner>
    void Invoke(const Ref<Owner>& owner, Args... args) const {
        if (entries_.empty()) return;
        std::vector<Callback> copy;
        copy.reserve(entries_.size());
        for (const Entry& e : entries_) copy.push_back(e.cb);
        for (Callback& cb : copy) {
            if (!owner) return;
            if (cb) cb(args...);
        }
    }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Callback> copy;
        copy.reserve(entries_.size());
        for (const Entry& e : entries_) copy.push_back(e.cb);
        for (Callback& cb : copy)
            if (cb) cb(args...);
    }

private:
    struct Entry {
        int id;
        Callback cb;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace engine
