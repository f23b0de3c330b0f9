/*
 * Forwards the early frame step to two static delivery calls, services before cloud storage.
 */
#include "engine/services/GameServicesPump.h"

#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/GameServices.h"

namespace engine {

void GameServicesPump::EarlyUpdate() {
    GameServices::DeliverDueAnswers();
    CloudKeyValueStore::DeliverDueAnswers();
}

}  // namespace engine
