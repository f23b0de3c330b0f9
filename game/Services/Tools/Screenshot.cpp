/*
 * Turns a key press or a "Capture" message into a numbered PNG. Awake settles the file name and
 * the key code, which Update polls; both triggers end in Capture, which builds the path, checks
 * it, creates its folder and hands the picture to the render system. The number moves on only
 * after a successful write.
 */
#include "game/Services/Tools/Screenshot.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace fs = std::filesystem;

namespace {
// Scene values name the file, but a capture never leaves the data folder.
bool InsideDataFolder(const fs::path& relative) {
    // The root-name test also stops a Windows path such as "C:shot", which names a drive yet is
    // not absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // Whole path parts are compared, so "a/../b" is refused while a name like "a..b" passes.
    for (const fs::path& part : relative)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Screenshot::Reflect(engine::TypeBuilder<Screenshot>& t) {
    t.Field("key", &Screenshot::key)
        .Field("outputDestination", &Screenshot::outputDestination)
        .Field("resolutionFactor", &Screenshot::resolutionFactor, 1, 8)
        .Field("optionalFileName", &Screenshot::optionalFileName)
        .Field("transparency", &Screenshot::transparency);
    t.Message("Capture", &Screenshot::TakeCapture);
}

void Screenshot::Awake() {
    fileName = optionalFileName.empty() ? "Deeplume_Screenshot" : optionalFileName;
    keycode_ = engine::Input::KeyFromName(key);
    // A zero key code means no key, and Update then skips polling.
    if (!keycode_)
        engine::Log::Warning("Screenshot: '" + key + "' names no key; only the Capture message works.");
}

void Screenshot::Update() {
    if (keycode_ && world().System<engine::Input>().GetKeyDown(keycode_)) Capture();
}

std::string Screenshot::NextFileName() const {
    // The parts are joined without a separator: "shots/" puts the file in a folder, while "shots"
    // becomes the start of its name.
    return outputDestination + fileName + "_" + std::to_string(screenshotNbr) + ".png";
}

bool Screenshot::Capture() {
    fs::path relative(NextFileName());
    if (!InsideDataFolder(relative)) {
        engine::Log::Error("Screenshot: refused to write '" + relative.string() +
                           "' outside the data folder.");
        return false;
    }
    fs::path path = fs::path(engine::Application::persistentDataPath()) / relative;
    std::error_code ec;
    // With the error code passed, a failure here does not throw.
    fs::create_directories(path.parent_path(), ec);
    engine::CaptureOptions options;
    options.transparentBackground = transparency;
    // A transparent capture is taken at factor 1, whatever resolutionFactor says.
    options.superSize = transparency ? 1 : resolutionFactor;
    if (!world().System<engine::RenderSystem>().CaptureToPng(path.string(), options)) {
        engine::Log::Error("Screenshot: the capture " + path.string() + " could not be written.");
        return false;
    }
    engine::Log::Info("Screenshot: " + path.string());
    ++screenshotNbr;
    return true;
}
