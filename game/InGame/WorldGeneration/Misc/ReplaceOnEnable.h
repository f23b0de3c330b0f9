#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

// Stands in for other objects: they are hidden while it is enabled and shown again when it is disabled.
class ReplaceOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToReplace;
    int totalObjects = 0;
    bool applicationQuitting = false;

    static void Reflect(engine::TypeBuilder<ReplaceOnEnable>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void Show(bool shown);
};
