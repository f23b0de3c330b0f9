#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

// The two currencies, kept in the preference store (per device, outside the saved game). Every change
// goes through here: a change that would leave 0 to 999 is refused and logged, a stored one is announced.
// Nothing here asks the store to write to disk; the store is saved on pause and quit.
class Wallet {
public:
    static constexpr int MaxBalance = 999;

    // A list of callbacks taking (old balance, new balance). Handlers may add or remove handlers, and
    // change the balance again, while being called: a handler removed during a raise is not called
    // any more, one added during a raise is called from the next raise on.
    class BalanceEvent {
    public:
        using Handler = std::function<void(int oldBalance, int newBalance)>;
        using Token = uint64_t;

        Token Add(Handler handler);
        // A method of an engine object; never called once the object has been destroyed. Adding the
        // same method of the same object twice keeps one subscription.
        template <typename C>
        Token Add(C* receiver, void (C::*method)(int, int)) {
            static_assert(std::is_base_of_v<engine::Object, C>, "receivers are engine objects");
            if (!receiver) return 0;
            Key key = MakeKey(receiver, method);
            if (Token existing = Find(key)) return existing;
            engine::ObjectHandle handle = key.receiver;
            return Insert(key, [handle, method](int oldBalance, int newBalance) {
                if (engine::Object* o = engine::Object::Resolve(handle))
                    (static_cast<C*>(o)->*method)(oldBalance, newBalance);
            });
        }
        void Remove(Token token);
        template <typename C>
        void Remove(C* receiver, void (C::*method)(int, int)) {
            if (receiver) Remove(Find(MakeKey(receiver, method)));
        }

        void Raise(int oldBalance, int newBalance);
        // Live subscriptions (a destroyed receiver's entry counts until the next raise drops it).
        size_t Count() const;
        void Clear();

    private:
        struct Key {
            engine::ObjectHandle receiver;
            std::array<unsigned char, 16> method{};
            bool operator==(const Key& o) const { return receiver == o.receiver && method == o.method; }
        };
        struct Entry {
            Token token = 0;
            Key key;
            bool keyed = false;
            Handler handler;  // empty once removed
        };
        template <typename C>
        static Key MakeKey(C* receiver, void (C::*method)(int, int)) {
            static_assert(sizeof(method) <= sizeof(Key::method));
            Key key;
            key.receiver = static_cast<const engine::Object*>(receiver)->Handle();
            std::memcpy(key.method.data(), &method, sizeof(method));
            return key;
        }
        Token Find(const Key& key) const;
        Token Insert(const Key& key, Handler handler);
        void Compact();

        std::vector<Entry> entries_;
        Token nextToken_ = 1;
        int raising_ = 0;
        bool hasRemoved_ = false;
    };

    static BalanceEvent onStarsChange;
    static BalanceEvent onPearlsChange;

    // The stored balance, 0 when absent. A stored value outside 0 to 999 (an edited or foreign file)
    // reads as the nearest bound, so that no sum made from it leaves the range.
    static int Stars();
    static int Pearls();

    // True when the addition was refused.
    static bool AddStars(int amount);
    // True when the stars were taken.
    static bool ConsumeStars(int amount);
    static bool AddPearls(int amount);
    static bool ConsumePearls(int amount);
};
