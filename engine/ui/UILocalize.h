#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Shows the localisation table's text for `key` in the label on its object, when enabled and whenever
// the table's language changes or a table loads.
class UILocalize : public Component {
public:
    std::string key;
    void SetKey(const std::string& k);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<UILocalize>& t);

private:
    void Apply();
    int subscription_ = 0;
};

}  // namespace engine
