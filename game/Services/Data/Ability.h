#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

// A passive ability fired by star use. `name` is its key everywhere (saved game, slot preferences,
// icon sprite, star use); `id` is the identifier older saved games used.
struct Ability {
    std::string name;
    std::string id;
    int price = 0;

    static void Fields(engine::StructFields<Ability>& f) {
        f.Field("name", &Ability::name).Field("id", &Ability::id).Field("price", &Ability::price);
    }
};
