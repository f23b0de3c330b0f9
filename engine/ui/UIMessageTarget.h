#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A method called by name on an object, as scenes bind a button to a window operation:
// {"target": {"ref": 12}, "method": "ShowPause"}. A template cannot refer to objects outside itself, so
// the target may instead be named by its tag, found when the message is sent:
// {"targetTag": "GameManager", "method": "ShowPause"}.
struct UIMessageTarget {
    Ref<SceneObject> target;
    std::string targetTag;
    std::string method;

    static void Fields(StructFields<UIMessageTarget>& f) {
        f.Field("target", &UIMessageTarget::target)
            .Field("targetTag", &UIMessageTarget::targetTag)
            .Field("method", &UIMessageTarget::method);
    }
    SceneObject* Resolve() const;
    // Sends every message in turn; a missing target or an unanswered method is logged by the messaging.
    static void SendAll(const std::vector<UIMessageTarget>& targets) {
        if (targets.empty()) return;
        std::vector<UIMessageTarget> copy = targets;  // a receiver may destroy the list's owner
        for (const UIMessageTarget& m : copy)
            if (SceneObject* o = m.Resolve(); o && !m.method.empty()) o->SendMessage(m.method, {}, true);
    }
};

}  // namespace engine
