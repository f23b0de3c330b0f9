#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The debug menu's general actions: stars, Kohatora pieces, quitting and copying the log. Bound to debug
// buttons in the scenes; no game code calls them.
class GeneralDebugging : public engine::Component {
public:
    static constexpr int StarsPerTap = 100;
    static constexpr const char* FakeCloudPiece = "AnaheraHead_3x1";

    void GiveStars();
    void RemoveStars();
    // A random piece of those still to find, then the saved game's pieces logged.
    void GiveKohatora();
    // As if the cloud copy had brought one piece; refused while the saved game holds any.
    void FakeAddKohatoraFromCloud();
    void CloseApp();
    void CopyLog();
    void CopyDistinctLog();

    static void Reflect(engine::TypeBuilder<GeneralDebugging>& t);
};
