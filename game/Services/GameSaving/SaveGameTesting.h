#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The debug menu's saved-game panel. Its deleting operations act only while the debug switch is on; the
// menu reaches them through confirming buttons.
class SaveGameTesting : public engine::Component {
public:
    // The local record, then the ability slot assignments "AS1" to "AS3" emptied.
    void DeleteLocalAutosave();
    void DeleteAllCloudData();
    void DeleteBothLocalAndCloudData();
    // The stored local record to the log and the clipboard.
    void PrintLocalAutosaveJSON();

    static void Reflect(engine::TypeBuilder<SaveGameTesting>& t);

private:
    static bool Allowed(const char* what);
};
