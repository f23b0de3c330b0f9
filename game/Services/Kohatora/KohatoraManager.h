#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Data/KohatoraUnlockType.h"
#include "tovek/Structs/Int2.h"
#include "tovek/Structs/Int3.h"

class ExplorationManager;
class GameDatabase;

namespace Deeplume::Kohatora {

// Companion of the older assembler screen: counts the pieces of each recipe from the preferences kept
// under the recipes' targets, sizes pieces, and carries the unlock event.
class KohatoraManager : public engine::Component {
public:
    // The game database's folder under content/ (the shared copy is used).
    std::string gameDatabase = "database";
    engine::Ref<ExplorationManager> explorationManager;
    std::vector<std::string> assembledKohatoras;
    // Per recipe target: x the recipe's pieces, y the same again when the target was assembled before.
    std::map<std::string, Tovek::Int3> piecesCount;
    engine::CallbackList<KohatoraUnlockType, std::string> OnKohatoraUnlocked;

    // Notes the target as assembled and announces it.
    void UnlockKohatora(KohatoraUnlockType type, const std::string& target);
    // A piece's footprint in board cells, from the "_WxH" part of its type ("AnaheraHead_3x1" is 3 x 1);
    // 0 x 0, which fits nowhere, for a name without one.
    static Tovek::Int2 GetPieceSize(std::string_view piece);
    // The database, or nullptr when it was refused; read on first use, so that a screen woken before
    // this companion gets it too.
    const GameDatabase* Database() const;

    void Start() override;
    static void Reflect(engine::TypeBuilder<KohatoraManager>& t);
};

}  // namespace Deeplume::Kohatora
