#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Puts the text of `key` in the active language (the hub's localiser) into the label on its object each
// time it is shown, in capitals with `upperCase`.
class LocalizedLabel : public engine::Component {
public:
    std::string key;
    bool upperCase = false;

    void Refresh();

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);
};
