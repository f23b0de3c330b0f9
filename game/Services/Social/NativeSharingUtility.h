#pragma once
#include <string>
#include <vector>

#include "engine/services/ShareSheet.h"

namespace engine {
struct Image;
}

// Sharing a picture with a text through the platform's share sheet.
class NativeSharingUtility {
public:
    // In the temporary cache folder, replaced at every share.
    static constexpr const char* kFileName = "Deeplume_DeathScreenshot.png";

    // Writes `texture` as a PNG file and opens the share sheet with it, the subject and the text; nothing
    // without a picture. A picture that cannot be written is reported once and nothing is shared.
    // `answer` (optional) hears the sheet's outcome, a frame later.
    static void ShareMedia(const std::string& subject, const std::string& text, const engine::Image* texture,
                           engine::ShareSheet::Answer answer = {});
    // Not offered on this platform: does nothing.
    static void SendMail(const std::string& subject, const std::string& body,
                         const std::vector<std::string>& recipients, const engine::Image* texture);
};
