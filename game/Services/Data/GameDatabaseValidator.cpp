/*
 * Checks a decoded GameDatabase for broken rules and returns them as messages, without changing
 * the database. Validate hands it to a Checker, whose passes cover single values, unique names and
 * references between lists, and append to one shared error list. A fault does not end the run,
 * though a check that depends on the faulty value is skipped. The recipe pass also lays the pieces
 * out on the board, using the sizes that PieceFootprint reads from their names.
 */
#include "game/Services/Data/GameDatabaseValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Format.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/Data/Wallet.h"

using Deeplume::IsKnownEnumValue;
using Deeplume::Kohatora::KohatoraUnlockType;
using Deeplume::NPC::LifeformConfig;
using Deeplume::WorldGeneration::Biome;

namespace {

// The wallet holds at most this many stars: a dearer price could never be paid.
constexpr int MaxPrice = Wallet::MaxBalance;

// Named records are labelled by name only and unnamed ones by position, as in "recipe 4
// (unnamed)". Two records sharing a name therefore get the same label.
std::string Label(const char* kind, size_t index, const std::string& name) {
    if (name.empty()) return std::string(kind) + " " + std::to_string(index) + " (unnamed)";
    return std::string(kind) + " '" + name + "'";
}

// Names the game's code looks up in the database: a record renamed or left out would silently switch
// an ability off or make a lifeform undiscoverable.
constexpr const char* AbilitiesTheCodeUses[] = {"Antidote",  "Antiparasite", "LightBoost", "Magnet",
                                                "Shockwave", "SpeedBoost",   "Stun",       "Supersense"};
constexpr const char* LifeformsLookedUpByName[] = {"Mutamara", "Mapura", "Ramapingore"};

// Null means that the lifeform has no piece list, so callers test the result before using it.
// Another unlockable lifeform needs a branch here and a change to the message in CheckLifeforms
// that lists the three names.
const SaveKey::PieceList* PiecesOfUnlockableLifeform(const std::string& name) {
    if (name == "Anahera") return &SaveKey::KohatorasForAnahera;
    if (name == "Honumara") return &SaveKey::KohatorasForHonumara;
    if (name == "Matakohatu") return &SaveKey::KohatorasForMatakohatu;
    return nullptr;
}

// One checking run over one database. The passes build their own lookup sets, so their order
// decides only the order of the messages.
class Checker {
public:
    explicit Checker(const GameDatabase& db) : db_(db) {}

    std::vector<std::string> Run() {
        CheckJellyfishes();
        CheckAbilities();
        CheckLifeforms();
        CheckRecipes();
        CheckPieces();
        CheckNamesTheCodeUses();
        // Moving the member hands the messages over without a copy and leaves errors_ in a
        // moved-from state, so a Checker serves for one Run.
        return std::move(errors_);
    }

private:
    // Records a fault and returns normally; a caller that cannot go on must return or continue by
    // itself.
    template <typename... A>
    void Fail(std::string_view pattern, const A&... a) {
        errors_.push_back(engine::Format(pattern, a...));
    }

    void CheckPrice(const std::string& label, int price) {
        // Both ends are allowed: a price of 0 passes, and so does one equal to a full wallet.
        if (price < 0 || price > MaxPrice) Fail("{0}: price {1} is outside 0..{2}", label, price, MaxPrice);
    }

    void CheckJellyfishes() {
        if (db_.jellyfishes.empty()) {
            Fail("no jellyfish: the list needs at least the default jellyfish as its entry 0");
            // The code below reads entry 0 directly, so an empty list has to leave here.
            return;
        }
        if (db_.jellyfishes[0].name.empty()) Fail("jellyfish 0, the default jellyfish, has no name");
        std::set<std::string> names;
        for (size_t i = 0; i < db_.jellyfishes.size(); ++i) {
            const Jellyfish& j = db_.jellyfishes[i];
            std::string label = Label("jellyfish", i, j.name);
            // Entry 0 was already reported above with its own message, so it is left out here.
            if (j.name.empty() && i > 0) Fail("{0}: has no name", label);
            // Unnamed records stay out of the set; otherwise the second one would also be reported
            // as a duplicate.
            if (!j.name.empty() && !names.insert(j.name).second) Fail("{0}: the name is used twice", label);
            CheckPrice(label, j.price);
            const std::pair<const char*, float> characteristics[] = {{"size", j.size},
                                                                     {"speed", j.speed},
                                                                     {"resistance", j.resistance},
                                                                     {"brightness", j.brightness},
                                                                     {"lifetime", j.lifetime}};
            for (auto [field, v] : characteristics) {
                // Written as a negated range test so that NaN, which fails every comparison, is
                // refused too. 1.0 passes and 1.2 does not.
                if (!(v >= Jellyfish::MinCharacteristic && v <= Jellyfish::MaxCharacteristic))
                    Fail("{0}: {1} {2} is outside {3}..{4}", label, field, v, Jellyfish::MinCharacteristic,
                         Jellyfish::MaxCharacteristic);
            }
        }
    }

    void CheckAbilities() {
        std::set<std::string> names, ids;
        for (size_t i = 0; i < db_.abilities.size(); ++i) {
            const Ability& a = db_.abilities[i];
            std::string label = Label("ability", i, a.name);
            if (a.name.empty())
                Fail("{0}: has no name", label);
            else if (!names.insert(a.name).second)
                Fail("{0}: the name is used twice", label);
            // An empty legacy id is allowed and may repeat. Ids are compared only with other ids,
            // not with names.
            if (!a.id.empty() && !ids.insert(a.id).second)
                Fail("{0}: the legacy id '{1}' is used twice", label, a.id);
            CheckPrice(label, a.price);
        }
    }

    void CheckLifeforms() {
        std::map<std::string, size_t> byName;
        std::map<int, std::string> byId;
        const auto& lifeforms = db_.Lifeforms();
        // Names are collected in a pass of their own because prey and predator lists may name a
        // lifeform that comes later in the list.
        for (size_t i = 0; i < lifeforms.size(); ++i) {
            const std::string& name = lifeforms[i].LifeformName();
            if (!name.empty() && !byName.emplace(name, i).second)
                Fail("{0}: the name is used twice", Label("lifeform", i, name));
        }
        for (size_t i = 0; i < lifeforms.size(); ++i) {
            const LifeformConfig& l = lifeforms[i];
            std::string label = Label("lifeform", i, l.LifeformName());
            if (l.LifeformName().empty()) Fail("{0}: has no lifeformName", label);

            // An id of 0 or below is not stored, so two records with id 0 give two range faults
            // and no duplicate. For a real duplicate, emplace keeps the first owner, which the
            // message names.
            if (l.UniqueId() <= 0)
                Fail("{0}: uniqueId {1} is not above 0", label, l.UniqueId());
            else if (auto [it, added] = byId.emplace(l.UniqueId(), l.LifeformName()); !added)
                Fail("{0}: uniqueId {1} is already used by '{2}'", label, l.UniqueId(), it->second);

            // A stored enumeration keeps integers that its table lacks, so only this lookup tells
            // a known method from a stray number. The message prints the raw value since there is
            // no name for it.
            if (!IsKnownEnumValue(RevelationMethodMembers, l.LifeformRevelationMethod()))
                Fail("{0}: unknown revelationMethod {1}", label,
                     static_cast<int>(l.LifeformRevelationMethod()));
            if (!IsKnownEnumValue(Deeplume::WorldGeneration::LifeformSpawnTypeMembers, l.SpawnType()))
                Fail("{0}: unknown spawnType {1}", label, static_cast<int>(l.SpawnType()));
            // Zero is accepted here and for the two counts below; only negative values are faults.
            if (l.DiscoveryReward() < 0)
                Fail("{0}: discoveryReward {1} is negative", label, l.DiscoveryReward());
            if (l.NumberOfVariants() < 0)
                Fail("{0}: numberOfVariants {1} is negative", label, l.NumberOfVariants());
            if (l.MaximumSpecimensPerChunk() < 0)
                Fail("{0}: maximumSpecimensPerChunk {1} is negative", label, l.MaximumSpecimensPerChunk());
            // The negation also refuses NaN. Equal bounds are fine and give a fixed scale; 0..1
            // fails because the minimum must be above 0. A finite maximum bounds the minimum as
            // well.
            if (!(l.MinimumScale() > 0.0f && l.MinimumScale() <= l.MaximumScale() &&
                  std::isfinite(l.MaximumScale())))
                Fail("{0}: the scale range {1}..{2} is not a positive range", label, l.MinimumScale(),
                     l.MaximumScale());
            // Minimum inclusive, maximum exclusive, 0 for no maximum.
            int minD = l.MinimumSpawnDifficulty(), maxD = l.MaximumSpawnDifficulty();
            // A window of 3..5 admits difficulties 3 and 4, and 3..0 admits 3 and above. 3..3
            // admits nothing, hence the test for a maximum at or below the minimum.
            if (minD < 0 || maxD < 0 || (maxD != 0 && maxD <= minD))
                Fail("{0}: the spawn difficulty window {1}..{2} never opens", label, minD, maxD);

            // Created anew for each lifeform: different lifeforms may share a biome, but one
            // lifeform may list it only once.
            std::set<Biome> biomes;
            for (size_t h = 0; h < l.Habitats().size(); ++h) {
                const auto& habitat = l.Habitats()[h];
                int biomeValue = static_cast<int>(habitat.Biome());
                if (!IsKnownEnumValue(Deeplume::WorldGeneration::BiomeMembers, habitat.Biome()))
                    Fail("{0}: habitat {1} has the unknown biome {2}", label, h, biomeValue);
                else if (!biomes.insert(habitat.Biome()).second)
                    Fail("{0}: habitat {1} lists the biome {2} again", label, h,
                         Deeplume::EnumName(Deeplume::WorldGeneration::BiomeMembers, habitat.Biome()));
                // Each probability is judged alone, with 0 and 1 allowed and NaN refused. Nothing
                // here requires a lifeform's habitats to add up to 1.
                if (!(habitat.Probability() >= 0.0f && habitat.Probability() <= 1.0f))
                    Fail("{0}: habitat {1} has the probability {2}, outside 0..1", label, h,
                         habitat.Probability());
                if (habitat.MaximumSpecimens() < 0)
                    Fail("{0}: habitat {1} has a negative maximumSpecimens", label, h);
            }

            // Matches must be exact. Empty names never enter byName, so an empty entry in either
            // list is a fault too.
            for (const auto* list : {&l.Preys(), &l.Predators()})
                for (const auto& other : *list)
                    if (!byName.count(other)) Fail("{0}: names the unknown lifeform '{1}'", label, other);

            // Only the lifeforms with piece lists can be assembled; any other would never unlock.
            if (l.LifeformRevelationMethod() == RevelationMethod::Unlockable &&
                !PiecesOfUnlockableLifeform(l.LifeformName()))
                Fail(
                    "{0}: is Unlockable but has no Kohatora pieces (only Anahera, Honumara and Matakohatu "
                    "have)",
                    label);
        }
    }

    void CheckRecipes() {
        std::set<std::string> targets;
        const auto& lifeforms = db_.Lifeforms();
        for (size_t r = 0; r < db_.kohatoraRecipes.size(); ++r) {
            const KohatoraRecipe& recipe = db_.kohatoraRecipes[r];
            std::string label = Label("recipe", r, recipe.target);
            if (recipe.target.empty())
                Fail("{0}: has no target", label);
            else if (!targets.insert(recipe.target).second)
                Fail("{0}: a second recipe for the same target", label);

            bool targetFound = false;
            // The unlock type decides which list must contain the target, so an ability's name
            // under the Jellyfish type counts as not found unless a jellyfish shares it.
            switch (recipe.type) {
                case KohatoraUnlockType::Lifeform: {
                    auto it = std::find_if(lifeforms.begin(), lifeforms.end(), [&](const LifeformConfig& l) {
                        return l.LifeformName() == recipe.target;
                    });
                    targetFound = it != lifeforms.end();
                    // This covers one direction, from recipe to lifeform; the loop at the end of
                    // this method covers the other.
                    if (targetFound && it->LifeformRevelationMethod() != RevelationMethod::Unlockable)
                        Fail("{0}: unlocks a lifeform that is not Unlockable", label);
                    break;
                }
                case KohatoraUnlockType::Jellyfish:
                    targetFound = std::any_of(db_.jellyfishes.begin(), db_.jellyfishes.end(),
                                              [&](const Jellyfish& j) { return j.name == recipe.target; });
                    break;
                case KohatoraUnlockType::Ability:
                    targetFound = std::any_of(db_.abilities.begin(), db_.abilities.end(),
                                              [&](const Ability& a) { return a.name == recipe.target; });
                    break;
                // This also catches 0, the type a recipe has until one is authored.
                default:
                    Fail("{0}: unknown unlock type {1}", label, static_cast<int>(recipe.type));
                    targetFound = true;  // nothing more to say about the target
            }
            // An empty target has already been reported above.
            if (!targetFound && !recipe.target.empty()) Fail("{0}: the target is not in the database", label);

            if (recipe.recipe.size() != KohatoraRecipe::CellCount) {
                Fail("{0}: has {1} cells; a recipe has exactly {2}, one per board cell", label,
                     recipe.recipe.size(), KohatoraRecipe::CellCount);
                // CheckBoard reads CellCount cells without testing the length, so a recipe of
                // another size must not reach it.
                continue;
            }
            CheckBoard(label, recipe);
        }

        // Runs after the recipe loop, when targets is complete. Lifeforms without a piece list are
        // skipped because CheckLifeforms has already reported them.
        for (size_t i = 0; i < lifeforms.size(); ++i) {
            const LifeformConfig& l = lifeforms[i];
            if (l.LifeformRevelationMethod() == RevelationMethod::Unlockable &&
                PiecesOfUnlockableLifeform(l.LifeformName()) && !targets.count(l.LifeformName()))
                Fail("{0}: is Unlockable but no recipe unlocks it", Label("lifeform", i, l.LifeformName()));
        }
    }

    void CheckPieces() {
        std::set<std::string> names;
        for (size_t i = 0; i < db_.kohatoraPieces.size(); ++i) {
            const std::string& name = db_.kohatoraPieces[i].name;
            std::string label = Label("piece", i, name);
            if (name.empty())
                Fail("{0}: has no name", label);
            else if (!names.insert(name).second)
                Fail("{0}: the name is used twice", label);
        }
    }

    // These lookups are also what refuses an empty ability or lifeform list, since the passes over
    // those lists accept one.
    void CheckNamesTheCodeUses() {
        for (const char* name : AbilitiesTheCodeUses)
            if (std::none_of(db_.abilities.begin(), db_.abilities.end(),
                             [&](const Ability& a) { return a.name == name; }))
                Fail("no ability '{0}': the game's code uses it by name", name);
        const auto& lifeforms = db_.Lifeforms();
        for (const char* name : LifeformsLookedUpByName)
            if (std::none_of(lifeforms.begin(), lifeforms.end(),
                             [&](const LifeformConfig& l) { return l.LifeformName() == name; }))
                Fail("no lifeform '{0}': the game's code discovers it by name", name);
    }

    // Pieces lie inside the board without overlapping, and the recipe of an unlockable lifeform uses
    // exactly the pieces that the game hands out for it, or saved unlocks would be dropped when merged.
    void CheckBoard(const std::string& label, const KohatoraRecipe& recipe) {
        constexpr int n = KohatoraRecipe::BoardSize;
        // Uses the same row by row numbering as the recipe cells, so square (column 2, row 1) is
        // entry 5.
        bool covered[KohatoraRecipe::CellCount] = {};
        // A multiset keeps repeats, so using one piece twice differs from using it once.
        std::multiset<std::string> pieces;
        for (int cell = 0; cell < KohatoraRecipe::CellCount; ++cell) {
            const std::string& piece = recipe.recipe[static_cast<size_t>(cell)].piece;
            if (piece.empty()) continue;
            // Counted before its size and position are checked, so a piece that does not fit is
            // still compared with the expected ones below.
            pieces.insert(piece);
            auto fp = GameDatabaseValidator::PieceFootprint(piece);
            if (!fp) {
                Fail("{0}: cell {1}: the piece type '{2}' does not end in its size (as in _2x1)", label, cell,
                     piece);
                continue;
            }
            // Cell 5 becomes column 2, row 1. A 2x1 piece there would need columns 2 and 3 and is
            // refused; a 1x2 piece fits and covers cells 5 and 8.
            int col = cell % n, row = cell / n;
            if (col + fp->columns > n || row + fp->rows > n) {
                Fail("{0}: cell {1}: '{2}' does not fit on the board from there", label, cell, piece);
                // Skipping the piece also keeps the marking loop below inside the covered array.
                continue;
            }
            for (int r = row; r < row + fp->rows; ++r)
                for (int c = col; c < col + fp->columns; ++c) {
                    bool& cov = covered[r * n + c];
                    // Reported once per shared square, against the later cell. With a 2x2 piece at
                    // cell 0, a 2x1 piece at cell 3 gives two faults, for squares 3 and 4.
                    if (cov) Fail("{0}: cell {1}: '{2}' overlaps another piece", label, cell, piece);
                    cov = true;
                }
        }
        // Ability and jellyfish recipes have no prescribed pieces, so only their layout is
        // checked.
        if (recipe.type != KohatoraUnlockType::Lifeform) return;
        if (const auto* expected = PiecesOfUnlockableLifeform(recipe.target)) {
            std::multiset<std::string> want(expected->begin(), expected->end());
            // Order and position do not matter, only which pieces are used and how often. The
            // message prints three entries, so it suits lists of exactly three pieces.
            if (pieces != want)
                Fail("{0}: must use exactly the pieces {1}, {2} and {3}", label, (*expected)[0],
                     (*expected)[1], (*expected)[2]);
        }
    }

    // Held by reference, so the database must outlive the Checker.
    const GameDatabase& db_;
    std::vector<std::string> errors_;
};

}  // namespace

std::optional<GameDatabaseValidator::Footprint> GameDatabaseValidator::PieceFootprint(std::string_view type) {
    // Searching from the end lets the name itself contain underscores: "A_B_2x1" gives 2 columns
    // and 1 row.
    size_t underscore = type.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view size = type.substr(underscore + 1);
    // Exactly one digit on each side of a lowercase x is accepted, so "10x1" and "2X1" give no
    // footprint.
    if (size.size() != 3 || size[1] != 'x') return std::nullopt;
    // Zero is refused because a piece must cover at least one square. Sizes up to 9 parse; whether
    // they fit the board is for CheckBoard to decide.
    auto digit = [](char c) { return c >= '1' && c <= '9' ? c - '0' : -1; };
    int columns = digit(size[0]), rows = digit(size[2]);
    if (columns < 0 || rows < 0) return std::nullopt;
    return Footprint{columns, rows};
}

std::vector<std::string> GameDatabaseValidator::Validate(const GameDatabase& db) {
    return Checker(db).Run();
}
