#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

// A playable jellyfish. The five characteristics lie in -1..1 (the span of the selector's bars) and
// feed the player's formulas: scale 1 + 0.2 size, swim speed 6 + speed, damage factor
// 1 - 0.5 resistance, light range 7 + 2 brightness, light drain 3 - 2 lifetime (6 - 2 lifetime poisoned).
struct Jellyfish {
    static constexpr float MinCharacteristic = -1.0f;
    static constexpr float MaxCharacteristic = 1.0f;

    std::string name;
    std::string localizationKey;
    int price = 0;
    float size = 0.0f;
    float speed = 0.0f;
    float resistance = 0.0f;
    float brightness = 0.0f;
    float lifetime = 0.0f;
    bool secretJellyfish = false;
    bool poisonImmunity = false;

    static void Fields(engine::StructFields<Jellyfish>& f) {
        f.Field("name", &Jellyfish::name)
            .Field("localizationKey", &Jellyfish::localizationKey)
            .Field("price", &Jellyfish::price)
            .Field("size", &Jellyfish::size)
            .Field("speed", &Jellyfish::speed)
            .Field("resistance", &Jellyfish::resistance)
            .Field("brightness", &Jellyfish::brightness)
            .Field("lifetime", &Jellyfish::lifetime)
            .Field("secretJellyfish", &Jellyfish::secretJellyfish)
            .Field("poisonImmunity", &Jellyfish::poisonImmunity);
    }
};
