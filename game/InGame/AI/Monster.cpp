#include "game/InGame/AI/Monster.h"

void Monster::Reflect(engine::TypeBuilder<Monster>& t) {
    t.Field("monsterFront", &Monster::monsterFront);
    t.Field("lowerJawRef", &Monster::lowerJawRef);
}
