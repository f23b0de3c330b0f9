#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Layout.h"

namespace chunkgen {

// The values of the templates a layout places, and of the templates they hold, that the game would
// otherwise take without a word: difficulty windows that hold nothing, chances outside 0 to 1,
// references to nothing, templates and pools that do not exist. Each problem names the placement and
// the template file.
void CheckPlacedTemplates(const std::filesystem::path& templatesDir, const Placement& placement,
                          std::vector<Problem>& problems);

}  // namespace chunkgen
