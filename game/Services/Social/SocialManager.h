#pragma once
#include "engine/core/TypeRegistry.h"
#include "tovek/Singleton.h"

// An empty application-wide service kept for the scenes that carry it.
class SocialManager : public Tovek::Singleton<SocialManager> {
public:
    static void Reflect(engine::TypeBuilder<SocialManager>& t) {}
};
