/*
 * Turns one object on and the other off from the sign-in state found at each enable.
 */
#include "game/UI/Tools/SocialUserAuthSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/services/GameServices.h"

void SocialUserAuthSwitch::Reflect(engine::TypeBuilder<SocialUserAuthSwitch>& t) {
    t.Field("authenticatedObject", &SocialUserAuthSwitch::authenticatedObject)
        .Field("nonAuthenticatedObject", &SocialUserAuthSwitch::nonAuthenticatedObject);
}

void SocialUserAuthSwitch::OnEnable() {
    // Read once, so the two objects get opposite states; a sign-in that happens while this stays
    // enabled shows at the next enable.
    const bool signedIn = engine::GameServices::IsSignedIn();
    if (engine::SceneObject* o = authenticatedObject.Get()) o->SetActive(signedIn);
    if (engine::SceneObject* o = nonAuthenticatedObject.Get()) o->SetActive(!signedIn);
}
