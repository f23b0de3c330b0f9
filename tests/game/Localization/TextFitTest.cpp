#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIFontFace.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/Services/Localization/AppLanguage.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Tools/LocalizedLabel.h"
#include "tests/support/Sandbox.h"

// Every window's texts in every language, laid out as a 720 x 1280 phone lays them out, in the fonts
// the language uses: each text must fit the box its label was designed with, drawn with glyphs the
// fonts have. Labels shrink their text to fit, which is welcome for a little, but a label that needs
// to go much below its size reads as a mistake next to its neighbours, so that counts as not fitting.
namespace {
using engine::UILabel;
using engine::UILabelOverflow;

constexpr int kPhoneWidth = 720, kPhoneHeight = 1280;
constexpr float kMinShrink = 0.8f;

// The windows with texts, as the game instantiates them under the UI root: every template with a
// localised label, and those whose texts the code puts in (below).
std::set<std::string> Trees() {
    std::set<std::string> trees = {"AbilityButton", "DiscoveryNotification", "TikiLabel"};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(DEEPLUME_CONTENT_DIR) + "/templates")) {
        std::ifstream f(entry.path());
        std::stringstream s;
        s << f.rdbuf();
        if (s.str().find("\"LocalizedLabel\"") != std::string::npos)
            trees.insert(entry.path().stem().string());
    }
    return trees;
}

nlohmann::json Database(const char* file) {
    std::ifstream f(std::string(DEEPLUME_CONTENT_DIR) + "/database/" + file);
    std::stringstream s;
    s << f.rdbuf();
    return nlohmann::json::parse(s.str());
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Texts the game's code puts in a label (not a key of its own): where, and what it can show.
enum class Source { Keys, KeysStartingWith, AbilityNames, AbilityInfos, LifeformNames, LifeformDescriptions };
struct CodeFilled {
    const char* tree;
    const char* path;
    Source source;
    std::vector<std::string> keys;
    bool lowerCase = false;  // the encyclopedia shows its texts in lower case
};
const std::vector<CodeFilled>& CodeFilledLabels() {
    static const std::vector<CodeFilled> labels = {
        {"UserInterface", "AbilitiesWindow/AbilityInfo/InfoTitle", Source::AbilityNames, {}},
        {"UserInterface", "AbilitiesWindow/AbilityInfo/InfoText", Source::AbilityInfos, {}},
        {"AbilityButton", "Name", Source::AbilityNames, {}},
        {"EncyclopediaWindow", "InfoBox/Name", Source::Keys, {"discoveries"}, true},
        {"EncyclopediaWindow", "InfoBox/Name", Source::LifeformNames, {}, true},
        {"EncyclopediaWindow",
         "InfoBox/Description",
         Source::Keys,
         {"keepexploring", "clickfordetails"},
         true},
        {"EncyclopediaWindow", "InfoBox/Description", Source::LifeformDescriptions, {}, true},
        {"DiscoveryNotification", "Type", Source::Keys, {"newdiscovery", "piecefound"}},
        // The statues' hints, every statue's key.
        {"TikiLabel", "", Source::KeysStartingWith, {"tiki"}},
        {"DiscoveryNotification", "Wildlife/Object", Source::LifeformNames, {}},
    };
    return labels;
}

std::string PathOf(const engine::SceneObject& o) {
    std::string path = o.name;
    for (engine::Transform* t = o.transform.Parent(); t; t = t->Parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

class TextFitTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        oldLanguage_ = engine::Application::systemLanguage();
        engine::Application::SetSystemLanguage("en");
        world_ = std::make_unique<engine::World>();
        // The localiser sits on the hub's object before the windows wake, as in the game scene.
        engine::SceneObject* hub = world_->CreateObject("Manager");
        hub->tag = "GameManager";
        localizer_ = hub->AddComponent<Localizer>();
        engine::SceneObject* ui = world_->Instantiate("UserInterface");
        ASSERT_NE(ui, nullptr);
        trees_["UserInterface"] = ui;
        auto* root = ui->GetComponentInChildren<engine::UIRoot>(true);
        ASSERT_NE(root, nullptr);
        root->SetScreenSize(kPhoneWidth, kPhoneHeight);
        for (const std::string& name : Trees()) {
            if (trees_.count(name)) continue;
            engine::SceneObject* tree =
                world_->Instantiate(name, {}, engine::Quaternion::identity(), &root->gameObject().transform);
            ASSERT_NE(tree, nullptr) << name;
            trees_[name] = tree;
        }
        // Every window shown, so that each label has woken as it does when its window opens.
        for (auto& [name, tree] : trees_) Show(*tree);
        // The boxes as designed, before any text resized a label.
        for (auto& [name, tree] : trees_) {
            std::vector<UILabel*> labels;
            tree->GetComponentsInChildren(labels, true);
            for (UILabel* l : labels) boxes_[l] = {l->width(), l->height()};
        }
    }
    void TearDown() override {
        world_.reset();
        engine::Application::SetSystemLanguage(oldLanguage_);
    }

    static void Show(engine::SceneObject& o) {
        o.SetActive(true);
        for (engine::Transform* child : o.transform.Children()) Show(child->gameObject());
    }

    // Empty when `text` fits `label`; otherwise what is wrong with it.
    std::string Misfit(UILabel& label, const std::string& text) {
        auto [w, h] = boxes_.at(&label);
        label.SetDimensions(w, h);
        label.SetText(text);
        label.ProcessText();
        std::vector<engine::UIFontFace*> faces;
        if (engine::UIFont* font = label.font()) font->Faces(faces);
        for (const engine::UITextLayout::Glyph& g : label.layout().glyphs()) {
            const uint32_t cp = g.codepoint;
            if (cp == '\n' || cp == ' ' || cp == 0x3000) continue;
            bool provided = false;
            for (engine::UIFontFace* face : faces) provided = provided || face->Provides(cp);
            if (!provided) return "has no glyph for U+" + Hex(cp);
        }
        if (label.layout().truncated()) return "is cut";
        const engine::Vector2 printed = label.printedSize();
        std::ostringstream why;
        if (label.overflow() == UILabelOverflow::ShrinkContent) {
            float scale = static_cast<float>(label.finalFontSize()) / static_cast<float>(label.fontSize());
            if (scale < kMinShrink)
                why << "shrinks to " << std::lround(scale * 100) << "% (" << label.fontSize() << " to "
                    << label.finalFontSize() << ")";
        } else if (printed.x > static_cast<float>(w) + 0.5f) {
            why << "is " << std::lround(printed.x) << " wide in a box of " << w;
        }
        return why.str();
    }

    std::vector<std::string> Texts(const CodeFilled& c) {
        std::vector<std::string> texts;
        static const nlohmann::json abilities = Database("abilities.json");
        static const nlohmann::json lifeforms = Database("lifeforms.json");
        switch (c.source) {
            case Source::Keys:
                for (const std::string& key : c.keys) texts.push_back(localizer_->GetLocal(key));
                break;
            case Source::KeysStartingWith:
                for (const auto& [key, text] : localizer_->Entries())
                    for (const std::string& prefix : c.keys)
                        if (key.rfind(prefix, 0) == 0) texts.push_back(localizer_->GetLocal(key));
                break;
            case Source::AbilityNames:
            case Source::AbilityInfos:
                for (auto& a : abilities["abilities"])
                    texts.push_back(localizer_->GetLocal(Lower(a["name"].get<std::string>()) +
                                                         (c.source == Source::AbilityInfos ? "info" : "")));
                break;
            case Source::LifeformNames:
            case Source::LifeformDescriptions:
                for (auto& l : lifeforms["lifeforms"]) {
                    std::string name = l["lifeformName"];
                    texts.push_back(c.source == Source::LifeformNames
                                        ? name
                                        : engine::UISystem::Localization().Get(name));
                }
                break;
        }
        if (c.lowerCase)
            for (std::string& t : texts) t = engine::UIText::ToLower(t);
        return texts;
    }

    static std::string Hex(uint32_t cp) {
        std::ostringstream s;
        s << std::hex << std::uppercase << cp;
        return s.str();
    }

    std::string oldLanguage_;
    std::unique_ptr<engine::World> world_;
    Localizer* localizer_ = nullptr;
    std::map<std::string, engine::SceneObject*> trees_;
    std::map<UILabel*, std::pair<int, int>> boxes_;
};
}  // namespace

TEST_F(TextFitTest, EveryTextFitsItsLabelInEveryLanguage) {
    std::vector<std::string> misfits;
    int checked = 0;
    for (int i = 0; i < AppLanguageNames::Count; ++i) {
        const auto language = static_cast<AppLanguage>(i);
        const std::string& name = AppLanguageNames::NameOf(language);
        localizer_->ChangeLanguageTo(language);
        for (auto& [treeName, tree] : trees_) {
            std::vector<LocalizedLabel*> localized;
            tree->GetComponentsInChildren(localized, true);
            for (LocalizedLabel* l : localized) {
                auto* label = l->gameObject().GetComponent<UILabel>();
                if (!label || l->key.empty()) continue;
                l->Refresh();  // the script's size and spacing, and the text, as the game shows them
                std::string why = Misfit(*label, label->text());
                ++checked;
                if (!why.empty())
                    misfits.push_back(name + ": " + PathOf(l->gameObject()) + " \"" + label->text() + "\" " +
                                      why);
            }
        }
        for (const CodeFilled& c : CodeFilledLabels()) {
            engine::Transform* tree = &trees_.at(c.tree)->transform;
            engine::Transform* t = *c.path ? tree->Find(c.path) : tree;
            ASSERT_NE(t, nullptr) << c.tree << "/" << c.path;
            auto* label = t->gameObject().GetComponent<UILabel>();
            ASSERT_NE(label, nullptr) << c.path;
            for (const std::string& text : Texts(c)) {
                std::string why = Misfit(*label, text);
                ++checked;
                if (!why.empty())
                    misfits.push_back(name + ": " + PathOf(t->gameObject()) + " \"" + text + "\" " + why);
            }
        }
    }
    EXPECT_GT(checked, 1000);
    std::string report;
    for (const std::string& m : misfits) report += "\n  " + m;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:" << report;
}
