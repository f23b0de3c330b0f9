/*
 * Reads the stored preference and writes back its opposite, so the first tap on a missing key
 * stores true.
 */
#include "game/UI/Buttons/PreferenceBoolToggle.h"

#include "engine/prefs/PlayerPrefs.h"

void PreferenceBoolToggle::Reflect(engine::TypeBuilder<PreferenceBoolToggle>& t) {
    t.Field("key", &PreferenceBoolToggle::key);
    t.Message("OnClick", &PreferenceBoolToggle::OnClick);
}

void PreferenceBoolToggle::OnClick() {
    engine::PlayerPrefs::SetBool(key, !engine::PlayerPrefs::GetBool(key, false));
}
