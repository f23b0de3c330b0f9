/*
 * Browses the templates of every spawn pool one at a time, turning the shown object in steps.
 * Start collects the pool and template names, and Step moves the pool and template indices, which
 * CurrentTemplate turns into a name and ShowCurrent into a spawned object. At most one object is
 * on display, held in displayed_ and given back to its pool before the next. The turning runs on
 * real time, so it goes on while game time is frozen.
 */
#include "game/UI/Debugging/DebuggingShaderVerificationUI.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "engine/ui/UILabel.h"

namespace Deeplume::UI::Debugging {

namespace {
std::string Lower(std::string s) {
    // Goes through unsigned char because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void DebuggingShaderVerificationUI::Reflect(engine::TypeBuilder<DebuggingShaderVerificationUI>& t) {
    t.Field("currentlyDisplayedLabel", &DebuggingShaderVerificationUI::currentlyDisplayedLabel)
        .Field("freezeTime", &DebuggingShaderVerificationUI::freezeTime);
    t.Message("ShowNextTemplate", &DebuggingShaderVerificationUI::ShowNextTemplate);
    t.Message("ShowPreviousTemplate", &DebuggingShaderVerificationUI::ShowPreviousTemplate);
    t.Message("ExitTesting", &DebuggingShaderVerificationUI::ExitTesting);
}

void DebuggingShaderVerificationUI::Start() {
    if (freezeTime) engine::Time::SetTimeScale(0.0f);
    for (const auto& pool : engine::Pools::Get(world()).All()) {
        std::vector<std::string> names = pool->TemplateNames();
        // Empty pools are left out, so every pool in the ring has at least one template and Step
        // can always land on a valid index.
        if (names.empty()) continue;
        engine::Log::Info("DebuggingShaderVerificationUI: pool " + pool->name());
        _poolNames.push_back(pool->name());
        _templateNamesByPoolNames[pool->name()] = std::move(names);
    }
    if (_poolNames.empty()) {
        engine::Log::Warning("DebuggingShaderVerificationUI: no pool offers a template.");
        if (currentlyDisplayedLabel) currentlyDisplayedLabel->SetText("no pooled template");
        return;
    }
    _currentPoolName = _poolNames.front();
    // When the first template cannot be shown, the search moves forward to the next one that can.
    if (!ShowCurrent()) Step(1);
}

std::string DebuggingShaderVerificationUI::CurrentTemplate() const {
    auto it = _templateNamesByPoolNames.find(_currentPoolName);
    // An unknown pool or an index past its end gives an empty name, which ShowCurrent reports as a
    // failure.
    if (it == _templateNamesByPoolNames.end() || _currentTemplateIndex >= static_cast<int>(it->second.size()))
        return {};
    return it->second[static_cast<size_t>(_currentTemplateIndex)];
}

size_t DebuggingShaderVerificationUI::TemplateCount() const {
    size_t n = 0;
    for (const auto& [pool, names] : _templateNamesByPoolNames) n += names.size();
    return n;
}

// Returns false without setting displayed_ to an object when the name, the pool or the spawn is
// lacking, so Step can move on.
bool DebuggingShaderVerificationUI::ShowCurrent() {
    std::string name = CurrentTemplate();
    engine::SpawnPool* pool = engine::Pools::Get(world()).Find(_currentPoolName);
    if (name.empty() || !pool) return false;
    displayed_ = pool->Spawn(name, {}, engine::Quaternion::identity());
    if (!displayed_) {
        engine::Log::Warning("DebuggingShaderVerificationUI: " + _currentPoolName + "/" + name +
                             " cannot be shown.");
        return false;
    }
    // Only the label is lowercased; pools and templates are looked up by their exact names.
    if (currentlyDisplayedLabel) currentlyDisplayedLabel->SetText(Lower(_currentPoolName + " / " + name));
    _nextFrame = engine::Time::realtimeSinceStartup() + TurnInterval;
    return true;
}

void DebuggingShaderVerificationUI::HideCurrent() {
    if (!displayed_) return;
    if (engine::SpawnPool* pool = engine::Pools::Get(world()).Find(_currentPoolName))
        pool->Despawn(displayed_.Get());
    // Cleared even if the pool is no longer found, so Update stops turning the object.
    displayed_ = nullptr;
}

// Steps through the templates of all pools as one ring, passing over any that cannot be shown.
void DebuggingShaderVerificationUI::Step(int direction) {
    if (_poolNames.empty()) return;
    HideCurrent();
    const size_t total = TemplateCount();
    // One try per template bounds the search: a full round ends on the template it began with, so
    // that one is tried again last.
    for (size_t tries = 0; tries < total; ++tries) {
        int count = static_cast<int>(_templateNamesByPoolNames[_currentPoolName].size());
        _currentTemplateIndex += direction;
        if (_currentTemplateIndex >= count || _currentTemplateIndex < 0) {
            int pools = static_cast<int>(_poolNames.size());
            // Adding the pool count keeps the remainder from going negative: with 2 pools,
            // stepping back from pool 0 gives (0 - 1 + 2) % 2 = 1.
            _currentPoolIndex = (_currentPoolIndex + direction + pools) % pools;
            _currentPoolName = _poolNames[static_cast<size_t>(_currentPoolIndex)];
            int newCount = static_cast<int>(_templateNamesByPoolNames[_currentPoolName].size());
            // Going forward enters the new pool at its first template, going back at its last.
            // With pools of 3 and 2 templates, stepping back from the very first one lands on
            // index 1 of the second pool.
            _currentTemplateIndex = direction > 0 ? 0 : newCount - 1;
        }
        if (ShowCurrent()) return;
    }
    if (currentlyDisplayedLabel) currentlyDisplayedLabel->SetText("no pooled template can be shown");
}

void DebuggingShaderVerificationUI::ShowNextTemplate() {
    Step(1);
}

void DebuggingShaderVerificationUI::ShowPreviousTemplate() {
    Step(-1);
}

void DebuggingShaderVerificationUI::ExitTesting() {
    // Undoes the freeze from Start before leaving, since the next scene would need a running
    // clock.
    engine::Time::SetTimeScale(1.0f);
    world().scenes().LoadScene("Init");
}

void DebuggingShaderVerificationUI::Update() {
    if (!displayed_) return;
    double now = engine::Time::realtimeSinceStartup();
    // Catches up after a long frame: if three turns have come due, all three are applied now, and
    // the schedule keeps its rhythm instead of restarting from the current time.
    while (now >= _nextFrame) {
        displayed_->transform.Rotate({0.0f, TurnDegrees, 0.0f});
        _nextFrame += TurnInterval;
    }
}

}  // namespace Deeplume::UI::Debugging
