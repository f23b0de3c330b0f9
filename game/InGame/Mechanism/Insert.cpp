/*
 * Enabling the creature turns its drifting back on; touching an untriggered slot tagged
 * "Mechanism" turns it off and fades to the clip, with either reference allowed to be empty.
 */
#include "game/InGame/Mechanism/Insert.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "game/InGame/AI/MotileLifeform.h"
#include "game/InGame/Mechanism/Mechanism.h"

void Insert::Reflect(engine::TypeBuilder<Insert>& t) {
    t.Field("motileLifeform", &Insert::motileLifeform);
    t.Field("animationComponent", &Insert::animationComponent);
}

void Insert::OnEnable() {
    if (MotileLifeform* m = motileLifeform.Get(); m && !m->enabled()) m->SetEnabled(true);
}

void Insert::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag("Mechanism")) return;
    Mechanism* met = other.gameObject().GetComponent<Mechanism>();
    if (!met) return;
    // Recorded before the checks below, so it holds the last mechanism met, whatever its type.
    mechanism = met;
    if (met->Triggered || met->type != Mechanism::Type::Slot) return;
    if (MotileLifeform* m = motileLifeform.Get()) m->SetEnabled(false);
    if (engine::Animation* a = animationComponent.Get()) a->CrossFade("Insert", kCrossFade);
}
