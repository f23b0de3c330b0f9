#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Hidden codes typed with the title's letters. The last letters typed are kept (as many as the longest
// code); a code is recognised when they end with it, which empties them. Nothing typed is logged.
class TitleActivatorCodesManager : public engine::Component {
public:
    static constexpr std::string_view kPeeledCode = "peeled";
    static constexpr std::string_view kSavedGamesCode = "pummeled";
    static constexpr size_t kMaxInput = 8;

    std::string currentInput;

    void OnTitleLetterTap(const std::string& letter);

    static void Reflect(engine::TypeBuilder<TitleActivatorCodesManager>& t);

private:
    void CheckForValidCode();
    bool InputIs(std::string_view code) const;
};
