#include "game/InGame/Player/Jelly.h"

ENGINE_REGISTER_COMPONENT(Jelly)

void Jelly::Reflect(engine::TypeBuilder<Jelly>& t) {
    t.Message("Restart", &Jelly::Restart);
}

void Jelly::Restart() {
    born = false;
    isDead = false;
}
