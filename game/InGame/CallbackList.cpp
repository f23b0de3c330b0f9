/*
 * Calls listeners in the order they subscribed and lets them subscribe or unsubscribe while a call
 * is under way. Removal just empties the stored callback; Compact erases emptied entries once no
 * Raise is running, so that positions hold during nested raises. Owned entries carry their
 * receiver's handle, which is resolved before the call so that a listener whose receiver is gone
 * is skipped.
 */
#include "game/InGame/CallbackList.h"

#include <algorithm>

CallbackList::Token CallbackList::Find(const Key& key) const {
    for (const Entry& e : entries_)
        if (e.keyed && e.callback && e.key == key && engine::Object::Resolve(e.key.receiver)) return e.token;
    // 0 stands for no match, and Remove ignores it.
    return 0;
}

CallbackList::Token CallbackList::Insert(const Key& key, std::function<void()> callback) {
    Entry e;
    e.token = nextToken_++;
    e.key = key;
    e.keyed = true;
    e.owned = true;
    e.callback = std::move(callback);
    entries_.push_back(std::move(e));
    return entries_.back().token;
}

CallbackList::Token CallbackList::Add(std::function<void()> callback, const engine::Object* owner) {
    // An empty callback marks a removed entry, so one cannot be stored.
    if (!callback) return 0;
    Entry e;
    e.token = nextToken_++;
    if (owner) {
        e.key.receiver = owner->Handle();
        e.owned = true;
    }
    e.callback = std::move(callback);
    entries_.push_back(std::move(e));
    return entries_.back().token;
}

void CallbackList::Remove(Token token) {
    if (!token) return;
    for (Entry& e : entries_) {
        if (e.token != token || !e.callback) continue;
        e.callback = nullptr;
        hasRemoved_ = true;
        break;
    }
    // During a raise the entry stays in place, silent, until the outermost Raise compacts the
    // list.
    if (!raising_) Compact();
}

void CallbackList::Raise() {
    // Indices, not iterators: listeners may subscribe (appending) while the list runs. Those past the
    // length at the start wait for the next raise.
    ++raising_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.callback) continue;
        if (e.owned && !engine::Object::Resolve(e.key.receiver)) {
            e.callback = nullptr;  // its component went without unsubscribing
            hasRemoved_ = true;
            continue;
        }
        // A copy: the callback may remove itself, which empties the stored one while it runs.
        std::function<void()> callback = entries_[i].callback;
        callback();
    }
    --raising_;
    // An inner raise must not compact: erasing would shift the entries under the outer loop's
    // index.
    if (!raising_) Compact();
}

void CallbackList::Compact() {
    if (!hasRemoved_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.callback; });
    hasRemoved_ = false;
}

size_t CallbackList::Count() const {
    size_t n = 0;
    // Leaves out entries that still take up space but would not be called.
    for (const Entry& e : entries_) n += e.callback && (!e.owned || engine::Object::Resolve(e.key.receiver));
    return n;
}

void CallbackList::Clear() {
    for (Entry& e : entries_) e.callback = nullptr;
    hasRemoved_ = true;
    if (!raising_) Compact();
}
