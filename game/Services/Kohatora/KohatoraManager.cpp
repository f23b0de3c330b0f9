#include "game/Services/Kohatora/KohatoraManager.h"

#include <algorithm>
#include <charconv>

#include "engine/prefs/PlayerPrefs.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/Services/Data/SharedGameDatabase.h"

namespace Deeplume::Kohatora {

namespace {

// "3x1" -> (3, 1); anything else -> nothing.
bool ParseSize(std::string_view token, Tovek::Int2& out) {
    const size_t x = token.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 >= token.size()) return false;
    int w = 0, h = 0;
    auto [pw, ew] = std::from_chars(token.data(), token.data() + x, w);
    auto [ph, eh] = std::from_chars(token.data() + x + 1, token.data() + token.size(), h);
    if (ew != std::errc() || eh != std::errc() || pw != token.data() + x || ph != token.data() + token.size())
        return false;
    out = Tovek::Int2(w, h);
    return true;
}

}  // namespace

void KohatoraManager::Reflect(engine::TypeBuilder<KohatoraManager>& t) {
    t.Field("gameDatabase", &KohatoraManager::gameDatabase)
        .Field("explorationManager", &KohatoraManager::explorationManager);
}

const GameDatabase* KohatoraManager::Database() const {
    const GameDatabase& db = SharedGameDatabase::Get(gameDatabase);
    return db.IsLoaded() ? &db : nullptr;
}

void KohatoraManager::Start() {
    const GameDatabase* db = Database();
    if (!db) return;
    for (const KohatoraRecipe& recipe : db->kohatoraRecipes) {
        const int assembled = engine::PlayerPrefs::GetInt(recipe.target, 0);
        Tovek::Int3& count = piecesCount[recipe.target];
        for (const KohatoraPiecePlacement& cell : recipe.recipe)
            if (!cell.piece.empty()) count += Tovek::Int3(1, assembled >= 1 ? 1 : 0, 0);
    }
}

void KohatoraManager::UnlockKohatora(KohatoraUnlockType type, const std::string& target) {
    if (std::find(assembledKohatoras.begin(), assembledKohatoras.end(), target) == assembledKohatoras.end())
        assembledKohatoras.push_back(target);
    OnKohatoraUnlocked.Raise(type, target);
}

Tovek::Int2 KohatoraManager::GetPieceSize(std::string_view piece) {
    // The size is the last "_WxH" part, so that identifiers made from the type ("Type_time_n") work too.
    Tovek::Int2 size(0, 0);
    size_t start = 0;
    while (start <= piece.size()) {
        size_t end = piece.find('_', start);
        std::string_view token =
            piece.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Tovek::Int2 parsed;
        if (start > 0 && ParseSize(token, parsed)) size = parsed;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return size;
}

}  // namespace Deeplume::Kohatora
