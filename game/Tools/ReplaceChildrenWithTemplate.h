#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

// A level-building aid that names the template its object's children stand for; the game does nothing
// with it.
class ReplaceChildrenWithTemplate : public engine::Component {
public:
    engine::TemplateRef templateToUse;

    static void Reflect(engine::TypeBuilder<ReplaceChildrenWithTemplate>& t) {
        t.Field("templateToUse", &ReplaceChildrenWithTemplate::templateToUse);
    }
};
