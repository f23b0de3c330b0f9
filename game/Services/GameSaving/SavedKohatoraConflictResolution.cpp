/*
 * Merges the Kohatora pieces of two saved games into one list that the current recipes can account
 * for. The recipes are indexed first; both records are then read against that index, which pools
 * the kept pieces as unused and collects the unlocks they claim. Each claimed unlock, oldest
 * first, draws a full set of pieces from the pool or is withdrawn. The steps share one data
 * object, so both records must be read before any unlock is solved. The list is returned, not
 * stored, while the records' name lists are edited in place.
 */
#include "game/Services/GameSaving/SavedKohatoraConflictResolution.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/GameSaving/SavedKohatoraResolverData.h"
#include "game/Services/GameSaving/UniqueIDGenerator.h"

namespace Deeplume::Services::GameSaving {

namespace {

using Deeplume::Kohatora::KohatoraUnlockType;

std::vector<SavedKohatora> KeepOncePerUID(const SavedGame& first, const SavedGame& second) {
    // For a UID in both records the first one's copy stays, usage included: a, b merged with b, c
    // gives a, b, c.
    std::vector<SavedKohatora> result;
    result.reserve(first.Kohatoras.size() + second.Kohatoras.size());
    std::unordered_set<std::string> kept;
    for (const SavedGame* record : {&first, &second})
        for (const SavedKohatora& piece : record->Kohatoras)
            if (kept.insert(piece.UID).second) result.push_back(piece);
    return result;
}

void EraseName(std::vector<std::string>& names, const std::string& name) {
    std::erase(names, name);
}

// Withdraws an unlock the record claims: only jellyfish and lifeforms are listed in a record.
void RemoveUnlock(SavedGame& record, int32_t usageType, const std::string& unlockable) {
    if (usageType == static_cast<int32_t>(KohatoraUnlockType::Jellyfish))
        EraseName(record.UnlockedJellyfishes, unlockable);
    else if (usageType == static_cast<int32_t>(KohatoraUnlockType::Lifeform))
        EraseName(record.DiscoveredLifeforms, unlockable);
}

void AddUnlock(SavedGame& record, KohatoraUnlockType type, const std::string& unlockable) {
    if (type == KohatoraUnlockType::Jellyfish)
        record.SaveUnlockedJellyfish(unlockable);
    else if (type == KohatoraUnlockType::Lifeform)
        record.SaveDiscoveredLifeform(unlockable);
}

SavedKohatoraResolverData IndexRecipes(const GameDatabase& database) {
    SavedKohatoraResolverData data;
    for (const KohatoraRecipe& recipe : database.kohatoraRecipes) {
        data.unlockablesInCurrentAppVersion.insert(recipe.target);
        // If several recipes share a target, emplace keeps the first, while the counts below add
        // up the cells of every recipe. The pointer refers into the database's list, which must
        // not change while this data is in use.
        data.KohatoraRecipeByUnlockable.emplace(recipe.target, &recipe);
        // Cells that a piece only covers are empty and name no type.
        for (const KohatoraPiecePlacement& placement : recipe.recipe)
            if (!placement.piece.empty()) ++data.maxOfTypeInCurrentAppVersion[placement.piece];
    }
    return data;
}

void TakeIn(SavedKohatoraResolverData& data, SavedGame& record) {
    for (const SavedKohatora& piece : record.Kohatoras) {
        bool used = piece.UsageType != 0;
        bool targetKnown = data.unlockablesInCurrentAppVersion.contains(piece.UsedBy);
        auto max = data.maxOfTypeInCurrentAppVersion.find(piece.Type);
        // A UID already kept, or a type no recipe uses, adds neither a piece nor a claim. Only a
        // use whose target has no recipe still has an effect: that unlock is withdrawn from this
        // record.
        if (data.TypeByPiece.contains(piece.UID) || max == data.maxOfTypeInCurrentAppVersion.end()) {
            if (used && !targetKnown) RemoveUnlock(record, piece.UsageType, piece.UsedBy);
            continue;
        }
        std::vector<std::string>& ofType = data.UnusedPiecesByType[piece.Type];
        // Nothing leaves the pool during reading, so the list's size is the number kept so far.
        // With a cap of 2 a third piece is not kept, yet its use still counts below as a claim on
        // the unlock.
        if (static_cast<int32_t>(ofType.size()) < max->second) {
            data.UnusedPieces.push_back(piece.UID);
            ofType.push_back(piece.UID);
            data.TypeByPiece.emplace(piece.UID, piece.Type);
        }
        if (!used) continue;
        if (!targetKnown) {
            RemoveUnlock(record, piece.UsageType, piece.UsedBy);
            continue;
        }
        auto listed = data.UnlocksToSolveByUnlockable.find(piece.UsedBy);
        if (listed != data.UnlocksToSolveByUnlockable.end()) {
            int64_t& date = data.UnlocksToSolve[listed->second].UnlockDate;
            date = std::min(date, piece.UseDate);
        } else {
            data.UnlocksToSolveByUnlockable.emplace(piece.UsedBy, data.UnlocksToSolve.size());
            data.UnlocksToSolve.push_back({piece.UsageType, piece.UsedBy, piece.UseDate});
        }
    }
}

// Gives the unlock one unused piece per recipe cell, or nothing when a cell finds none.
bool Back(SavedKohatoraResolverData& data, const KohatoraRecipe& recipe, int64_t date,
          std::vector<SavedKohatora>& result) {
    // Pieces are only chosen here; the pool and the result stay untouched until every cell has
    // one, so a failed unlock leaves its pieces for later ones. The UIDs are copied because their
    // source lists are erased from below.
    std::vector<std::string> taken;
    taken.reserve(recipe.recipe.size());
    for (const KohatoraPiecePlacement& placement : recipe.recipe) {
        if (placement.piece.empty()) continue;
        auto ofType = data.UnusedPiecesByType.find(placement.piece);
        if (ofType == data.UnusedPiecesByType.end()) return false;
        // Chosen pieces are still in the pool, so they are skipped by UID: two cells of one type
        // with a1, a2 free take a1, then a2.
        auto free = std::find_if(ofType->second.begin(), ofType->second.end(), [&](const std::string& uid) {
            return std::find(taken.begin(), taken.end(), uid) == taken.end();
        });
        if (free == ofType->second.end()) return false;
        taken.push_back(*free);
    }
    for (const std::string& uid : taken) {
        const std::string& type = data.TypeByPiece.at(uid);
        result.emplace_back(uid, type, static_cast<int32_t>(recipe.type), date, recipe.target);
        std::erase(data.UnusedPieces, uid);
        std::erase(data.UnusedPiecesByType[type], uid);
    }
    return true;
}

}  // namespace

std::vector<SavedKohatora> SavedKohatoraConflictResolution::ResolveConflicts(SavedGame& first,
                                                                             SavedGame& second,
                                                                             const GameDatabase* database,
                                                                             bool debugMode) {
    if (!database || !database->IsLoaded()) return KeepOncePerUID(first, second);

    SavedKohatoraResolverData data = IndexRecipes(*database);
    TakeIn(data, first);
    TakeIn(data, second);

    std::vector<SavedKohatora> result;
    result.reserve(data.UnusedPieces.size());
    std::vector<SavedKohatoraUnlockToSolve> unlocks = data.UnlocksToSolve;
    // The order decides who gets scarce pieces: if X from 100 needs two of a type, Y from 200
    // needs one and only two are kept, X takes both and Y is withdrawn. Equal dates keep the order
    // of their claims.
    std::stable_sort(unlocks.begin(), unlocks.end(),
                     [](const auto& a, const auto& b) { return a.UnlockDate < b.UnlockDate; });
    int64_t now = UniqueIDGenerator::UtcNowAsFileTime();
    for (const SavedKohatoraUnlockToSolve& unlock : unlocks) {
        auto recipe = data.KohatoraRecipeByUnlockable.find(unlock.Unlockable);
        if (recipe == data.KohatoraRecipeByUnlockable.end()) {
            if (debugMode)
                engine::Log::Info("SavedKohatoraConflictResolution: Couldn't find recipe for unlockable " +
                                  unlock.Unlockable + ".");
            continue;
        }
        // A date of 0 or below sorts first but is stored as the current time, read once so that
        // such unlocks share it.
        int64_t date = unlock.UnlockDate > 0 ? unlock.UnlockDate : now;
        if (Back(data, *recipe->second, date, result)) {
            if (debugMode)
                engine::Log::Info("SavedKohatoraConflictResolution: Unlocking " + unlock.Unlockable +
                                  " in saved game.");
            AddUnlock(first, recipe->second->type, unlock.Unlockable);
        } else {
            if (debugMode)
                engine::Log::Info("SavedKohatoraConflictResolution: Couldn't unlock " + unlock.Unlockable +
                                  ", not enough pieces. Solving by removing this unlock from the save game.");
            // Either record may list the name, so both lose it; an unlock that is backed is added
            // to the first only.
            RemoveUnlock(first, unlock.Type, unlock.Unlockable);
            RemoveUnlock(second, unlock.Type, unlock.Unlockable);
        }
    }
    // Pieces left in the pool lose any earlier use, as they are rebuilt from UID and type alone.
    for (const std::string& uid : data.UnusedPieces) result.emplace_back(uid, data.TypeByPiece.at(uid));
    return result;
}

}  // namespace Deeplume::Services::GameSaving
