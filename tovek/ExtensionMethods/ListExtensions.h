#pragma once
#include <algorithm>
#include <concepts>
#include <vector>

namespace Tovek::Extensions {

class ListExtensions {
public:
    // Adds the item unless an equal one is already listed; true when it was added.
    template <typename T>
    static bool AddWithoutDuplicates(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return false;
        list.push_back(item);
        return true;
    }

    // Appends every element of a sequence of a derived type (or of pointers to one) to a list of its
    // base, in order.
    template <typename Base, typename Sequence>
    requires std::convertible_to<const typename Sequence::value_type&, Base>
    static void AddRangeOfDerived(std::vector<Base>& list, const Sequence& items) {
        list.reserve(list.size() + items.size());
        for (const auto& item : items) list.push_back(static_cast<Base>(item));
    }
};

}  // namespace Tovek::Extensions
