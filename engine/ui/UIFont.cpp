/*
 * Finds installed fonts through fontconfig or by file name and hands out UIFont objects that one
 * registry owns, so callers hold plain pointers they must not delete. Load and FromSystem search
 * the registry under its lock; on a miss they resolve a file path and face index, open the face
 * through UIFontFace::Open and store the new font under its key. Labels then ask Faces for the
 * faces to draw from, which follows the replacement links. Changing a link raises a global
 * revision number, which labels compare with the one they were laid out at.
 */
#include "engine/ui/UIFont.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/UIFontFace.h"

namespace engine {

namespace {
// Kept outside the registry, whose destructor still raises it. It starts at 1 and a label's stored
// revision at 0, so a label not yet laid out counts as out of date.
std::atomic<uint64_t> g_revision{1};
// The mutex is recursive because Default calls Load while holding it; a plain mutex would deadlock
// there. Create adds keys with the prefix "new:", which keeps a created font apart from a resource
// of the same name.
struct FontRegistry {
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<UIFont>, std::less<>> byName;  // resource names and "sys:" families
    std::set<std::string, std::less<>> failed;
    // Not an owner: it points at a font held in byName.
    UIFont* defaultFont = nullptr;
    // Text laid out with these fonts is laid out again once they are gone.
    ~FontRegistry() { ++g_revision; }
};
FontRegistry& Fonts() {
    return EngineContext::Get<FontRegistry>();
}

// Lowers ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// through, so those must match exactly.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// The installed file of a family (and style) through fontconfig; empty unless the match really is
// that family (fontconfig always answers with its best substitute).
bool FindFamily(std::string_view family, std::string_view style, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcPatternCreate();
    std::string fam(family), sty(style);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    if (!sty.empty()) FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(sty.c_str()));
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    bool ok = false;
    if (match) {
        std::string want = Lower(family);
        FcChar8* name = nullptr;
        // A font can list several family names, for instance one per language, so a match on any
        // of them counts. Only the family is checked: a match in another style is still accepted.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(name)) == want) ok = true;
        FcChar8* path = nullptr;
        if (ok && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The string belongs to the pattern, so it is copied before the pattern is destroyed.
            // The outputs are written only on success, and index keeps the caller's value when the
            // match has none.
            file = reinterpret_cast<const char*>(path);
            int idx = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) index = idx;
        } else {
            ok = false;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return ok;
}

// A bare file name in the system's font folders.
std::string FindFile(std::string_view fileName) {
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..")
        return {};
    namespace fs = std::filesystem;
    const char* roots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
    std::error_code ec;
    for (const char* root : roots) {
        // A root that does not exist sets ec, which ends its loop at once, and the search moves on
        // to the next root.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            // The name must match exactly, including case, and the first hit in directory order
            // wins.
            if (it->is_regular_file(ec) && it->path().filename() == fileName) return it->path().string();
        }
        ec.clear();
    }
    return {};
}
}  // namespace

uint64_t UIFont::Revision() {
    return g_revision.load();
}

UIFont* UIFont::Load(std::string_view resourceName) {
    FontRegistry& r = Fonts();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (auto it = r.byName.find(resourceName); it != r.byName.end()) return it->second.get();
    // A name that failed once stays failed as long as the registry lives, so the descriptor is not
    // read again and the error is not logged again.
    if (r.failed.count(resourceName)) return nullptr;
    auto fail = [&](const std::string& why) -> UIFont* {
        Log::Errorf("UIFont: cannot load '{0}': {1}", resourceName, why);
        r.failed.emplace(resourceName);
        return nullptr;
    };
    nlohmann::json j;
    std::string error;
    if (!Resources::ReadJson(std::string(resourceName) + ".json", j, &error)) return fail(error);
    if (!j.is_object()) return fail("the descriptor is not a JSON object");
    // A missing key and a value that is not a string both read as empty, which the steps below
    // treat as not given.
    auto str = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string family = str("family"), style = str("style"), fileName = str("file");
    int index = 0;
    if (auto it = j.find("index"); it != j.end() && it->is_number_integer())
        index = std::max(0, it->get<int>());
    std::string path;
    // A separate copy, so the descriptor's index still applies when the lookup fails and the file
    // name is used, or when fontconfig reports no index.
    int fcIndex = index;
    if (!family.empty() && FindFamily(family, style, path, fcIndex))
        index = fcIndex;
    else
        path = FindFile(fileName);
    if (path.empty())
        return fail("no installed font matches family '" + family + "' or file '" + fileName + "'");
    UIFontFace* face = UIFontFace::Open(path, index);
    if (!face) return fail("the font file " + path + " cannot be opened");
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<UIFont> font(new UIFont());
    font->name_ = std::string(resourceName);
    font->face_ = face;
    UIFont* raw = font.get();
    r.byName.emplace(std::string(resourceName), std::move(font));
    return raw;
}

UIFont* UIFont::Default() {
    FontRegistry& r = Fonts();
    UIFont*& cached = r.defaultFont;
    if (cached) return cached;
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // If this fails, Load remembers it, so later calls go straight to the fallback.
    if (UIFont* f = Load("Fonts/Font_Western")) return cached = f;
    // No content font: take whatever fontconfig calls sans-serif.
    if (!FcInit()) return nullptr;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    UIFontFace* face = nullptr;
    if (match) {
        FcChar8* path = nullptr;
        int idx = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &idx);
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            face = UIFontFace::Open(reinterpret_cast<const char*>(path), idx);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    // Nothing is cached on failure, so the next call asks fontconfig again.
    if (!face) return nullptr;
    std::unique_ptr<UIFont> font(new UIFont());
    font->name_ = "sans-serif";
    font->face_ = face;
    cached = font.get();
    r.byName.emplace("sys:sans-serif", std::move(font));
    return cached;
}

UIFont* UIFont::FromSystem(std::string_view family) {
    if (family.empty()) return nullptr;
    FontRegistry& r = Fonts();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // The key is lowered like the comparison in FindFamily, so "DejaVu Sans" and "dejavu sans"
    // share one font; its name keeps the spelling of the first request. Failures are not
    // remembered here.
    std::string key = "sys:" + Lower(family);
    if (auto it = r.byName.find(key); it != r.byName.end()) return it->second.get();
    std::string path;
    int index = 0;
    if (!FindFamily(family, "", path, index)) return nullptr;
    UIFontFace* face = UIFontFace::Open(path, index);
    if (!face) return nullptr;
    std::unique_ptr<UIFont> font(new UIFont());
    font->name_ = std::string(family);
    font->face_ = face;
    font->dynamic_ = true;
    UIFont* raw = font.get();
    r.byName.emplace(key, std::move(font));
    return raw;
}

UIFont* UIFont::Create(std::string_view name) {
    FontRegistry& r = Fonts();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    std::string key = "new:" + std::string(name);
    // Asking for the same name again returns the same font, along with any replacement already set
    // on it.
    if (auto it = r.byName.find(key); it != r.byName.end()) return it->second.get();
    std::unique_ptr<UIFont> font(new UIFont());
    font->name_ = std::string(name);
    UIFont* raw = font.get();
    r.byName.emplace(key, std::move(font));
    return raw;
}

std::vector<std::string> UIFont::InstalledFamilies() {
    std::set<std::string> names;
    if (FcInit()) {
        // An empty pattern matches every font; the set then sorts the names and drops repeats.
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fs = FcFontList(nullptr, pat, os);
        if (fs) {
            for (int i = 0; i < fs->nfont; ++i) {
                FcChar8* name = nullptr;
                for (int k = 0; FcPatternGetString(fs->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
                    names.emplace(reinterpret_cast<const char*>(name));
            }
            FcFontSetDestroy(fs);
        }
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    return {names.begin(), names.end()};
}

void UIFont::SetReplacement(UIFont* font) {
    if (font == replacement_) return;
    // Replacement links are made only here, so the chain has no loop before the change and this
    // walk ends. With A replaced by B, setting A as B's replacement walks A, then B, and is
    // refused. A font cannot replace itself either.
    for (UIFont* f = font; f; f = f->replacement_)
        if (f == this) {
            Log::Errorf("UIFont: '{0}' cannot be replaced by '{1}': the replacement leads back to it", name_,
                        font->name_);
            return;
        }
    replacement_ = font;
    ++g_revision;
}

void UIFont::Faces(std::vector<UIFontFace*>& out) const {
    out.clear();
    // A replacement's own replacement comes before it: walk to the end of the chain and back.
    const UIFont* chain[17];
    int n = 0;
    for (const UIFont* f = this; f && n < 17; f = f->replacement_) chain[n++] = f;
    // With A replaced by B and B by C, the chain holds A, B, C and the faces come out as C, B, A.
    // Fonts without a face are skipped, and a face shared by two fonts is listed once, at its
    // first place.
    for (int i = n - 1; i >= 0; --i)
        if (UIFontFace* face = chain[i]->face_; face && std::find(out.begin(), out.end(), face) == out.end())
            out.push_back(face);
    // Takes the default font's own face rather than calling its Faces, so this cannot recurse.
    if (out.empty())
        if (UIFont* d = Default(); d && d != this && d->face_) out.push_back(d->face_);
}

}  // namespace engine
