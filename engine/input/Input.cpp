/*
 * Gathers mouse, touch, key and scripted input and turns it into per-frame state and gesture
 * callbacks. SDL events and injected ones only join a queue; EarlyUpdate drains it once a frame,
 * then advances the script, then moves the axes, so later phases of the frame read one settled
 * state. Pointer events, real or scripted, pass through HandlePointer, which offers them to the
 * interceptor first and feeds the recognizer only those of pointers the UI has not captured.
 * Recognized gestures come back through Dispatch, which calls the subscribers while tolerating
 * changes to the list.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Has to stay below the recognizer's tapMaxDuration (0.3 by default), or a scripted tap would
// count as a long press.
constexpr double kTapHold = 0.05;      // how long a scripted tap holds the screen
// Runs from the first release to the second press, the same span that doubleTapMaxInterval limits.
constexpr double kDoubleTapGap = 0.1;  // between the two taps of a scripted double tap
// As many fingers as a phone's screen follows: a script pressing more at once (thousands of lines at one
// time) would make every frame walk them all, so further presses are skipped, as the screen would.
constexpr size_t kMaxScriptedFingers = 10;
// Axis units per second: a held key takes a third of a second to go from 0 to 1.
constexpr float kAxisSpeed = 3.0f;
}  // namespace

// The numbers passed to Dispatch (0 swipe, 1 tap, 2 double tap) must match the kinds stored by
// OnSwipeEnd, OnTap and OnDoubleTap.
Input::Input() {
    SetScreenSize(Screen::width(), Screen::height());
    recognizer_.SetSink({[this](const SwipeGesture& s) { Dispatch(0, &s, nullptr); },
                         [this](const TapGesture& t) { Dispatch(1, nullptr, &t); },
                         [this](const TapGesture& t) { Dispatch(2, nullptr, &t); }});
}

Input::~Input() = default;

Input& Input::Get() {
    return World::Get().System<Input>();
}

// Without a current world the time is 0, so event times then carry no information.
double Input::Now() const {
    World* w = World::Current();
    return w ? w->time.realtime : 0.0;
}

// An empty size is ignored and the last usable one stays, because normalised positions are scaled
// by it.
void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    recognizer_.SetScreenSize(width, height);
}

// The event carries the point twice: as given, with the origin at the bottom left, and with y
// flipped. At height 720, y = 100 becomes 620.
PointerEvent Input::MakeEvent(int id, PointerPhase phase, Vector2 p, double time) const {
    return {id, phase, p, {p.x, static_cast<float>(height_) - p.y}, time};
}

Vector2 Input::FromNormalised(Vector2 n) const {
    return {n.x * static_cast<float>(width_), n.y * static_cast<float>(height_)};
}

// --- feeding ---

void Input::InjectPointer(int id, PointerPhase phase, Vector2 position) {
    if (!position.IsFinite()) {
        Log::Error("Input: refused a pointer event at a non-finite position");
        return;
    }
    // The time of 0 is a placeholder; EarlyUpdate stamps the event when it takes it from the
    // queue.
    queue_.push_back({false, MakeEvent(id, phase, position, 0.0), 0, false});
}

void Input::InjectKey(int32_t keycode, bool down) {
    queue_.push_back({true, {}, keycode, down});
}

// Maps an SDL finger id to the smallest number not in use, so numbers stay small and are reused:
// with 0 and 1 down, lifting 0 lets the next finger become 0. Returns -100 for an unknown finger
// when `create` is false.
int Input::FingerFor(int64_t sdlFinger, bool create) {
    for (auto& [sdl, n] : fingers_)
        if (sdl == sdlFinger) return n;
    if (!create) return -100;
    int n = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [n](auto& f) { return f.second == n; })) ++n;
    fingers_.push_back({sdlFinger, n});
    return n;
}

void Input::ReleaseFinger(int64_t sdlFinger) {
    std::erase_if(fingers_, [sdlFinger](auto& f) { return f.first == sdlFinger; });
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    auto mouseId = [](Uint8 button) {
        switch (button) {
            case SDL_BUTTON_LEFT:
                return kMouseLeft;
            case SDL_BUTTON_RIGHT:
                return kMouseRight;
            case SDL_BUTTON_MIDDLE:
                return kMouseMiddle;
            default:
                // 0 stands for a button that is not followed; the caller drops the event.
                return 0;
        }
    };
    auto flip = [this](float x, float y) { return Vector2{x, static_cast<float>(height_) - y}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it already
            int id = mouseId(e.button.button);
            if (!id) return;
            Vector2 p = flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            InjectPointer(id, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vector2 p = flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Updated at once rather than through the queue, so hovering without a button still
            // moves the mouse position.
            mousePosition_ = p;
            // The state is a mask of held buttons, and each button is a pointer of its own, so one
            // motion may queue up to three moves.
            if (e.motion.state & SDL_BUTTON_LMASK) InjectPointer(kMouseLeft, PointerPhase::Move, p);
            if (e.motion.state & SDL_BUTTON_RMASK) InjectPointer(kMouseRight, PointerPhase::Move, p);
            if (e.motion.state & SDL_BUTTON_MMASK) InjectPointer(kMouseMiddle, PointerPhase::Move, p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised with the origin at the top left.
            Vector2 p{e.tfinger.x * static_cast<float>(width_),
                      (1.0f - e.tfinger.y) * static_cast<float>(height_)};
            // Only a press may claim a number. Motion or release of a finger forgotten after focus
            // loss yields -100 and is dropped.
            int id = FingerFor(static_cast<int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id == -100) return;
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            InjectPointer(id, phase, p);
            // The number is freed after the release is queued. A new finger may take it within the
            // same frame, and queue order still puts the old release before the new press.
            if (e.type == SDL_FINGERUP) ReleaseFinger(static_cast<int64_t>(e.tfinger.fingerId));
            return;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat) InjectKey(e.key.keysym.sym, true);
            return;
        case SDL_KEYUP:
            InjectKey(e.key.keysym.sym, false);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetScreenSize(e.window.data1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases may go to another window, so presses and held keys are ended here.
                // These are queued like other events and take effect in the next EarlyUpdate.
                for (const Pointer& p : pointers_) InjectPointer(p.id, PointerPhase::Cancel, p.position);
                for (auto& [k, down] : held_)
                    if (down) InjectKey(k, false);
                fingers_.clear();
            }
            return;
        default:
            return;
    }
}

// Event times are compared with the world's real time, not with the moment of this call: events
// already in the past all start at the next AdvanceScript. The scripted finger counter is not
// reset, so ids of the old script are not mistaken for new ones.
void Input::PlayScript(InputScript script) {
    script_ = std::move(script);
    nextScriptEvent_ = 0;
    scripted_.clear();
    warnedTooManyFingers_ = false;
}

bool Input::LoadScript(const std::filesystem::path& file, std::string* error) {
    InputScript s;
    // A failed load returns before PlayScript, so a script already running goes on.
    if (!s.Load(file, error)) return false;
    PlayScript(std::move(s));
    return true;
}

// Hands out scripted pause, resume and quit requests one at a time, oldest first; call it until it
// returns false.
bool Input::PollCommand(InputCommand& out) {
    if (commands_.empty()) return false;
    out = commands_.front();
    commands_.pop_front();
    return true;
}

// --- the frame ---

void Input::EarlyUpdate() {
    double now = Now();
    World* w = World::Current();
    float dt = w ? w->time.unscaledDeltaTime : 0.0f;
    // The edge lists describe one frame only, so they are emptied before anything below can add to
    // them.
    downThisFrame_.clear();
    upThisFrame_.clear();
    // Keys pressed by the script in the previous pass are let go here: down in one frame, up in
    // the next.
    for (int32_t k : releaseNextFrame_) {
        held_[k] = false;
        upThisFrame_.push_back(k);
    }
    releaseNextFrame_.clear();

    processing_.clear();
    processing_.swap(queue_);  // handlers may queue more: they wait for the next frame
    for (Queued& q : processing_) {
        if (q.isKey) {
            // Only changes of state make an edge. A press and release queued in the same frame
            // appear in both lists, while the key ends up not held.
            bool& h = held_[q.key];
            if (q.down && !h) downThisFrame_.push_back(q.key);
            if (!q.down && h) upThisFrame_.push_back(q.key);
            h = q.down;
        } else {
            // Events of one frame share its time, so gesture durations are differences between
            // frame times; a press and release in the same frame last 0 seconds.
            q.pointer.time = now;
            HandlePointer(q.pointer);
        }
    }
    AdvanceScript(now);
    UpdateAxes(dt);
}

void Input::HandlePointer(PointerEvent e) {
    if (e.id == kMouseLeft || e.id == kMouseRight || e.id == kMouseMiddle) mousePosition_ = e.position;
    auto it =
        std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.id; });
    if (e.phase == PointerPhase::Down) {
        // A second press without a release replaces the old entry and with it the UI capture flag.
        if (it != pointers_.end()) pointers_.erase(it);
        pointers_.push_back({e.id, e.position, e.position, false});
        it = pointers_.end() - 1;
    } else if (it == pointers_.end()) {
        return;  // moves and releases of a pointer never pressed
    } else {
        it->position = e.position;
    }
    bool took = interceptor_ ? interceptor_(e) : false;
    // The interceptor may not touch our pointer list, but look the pointer up again to be safe.
    it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.id; });
    if (it == pointers_.end()) return;
    // Capture lasts until the pointer is released or pressed anew, even if the interceptor later
    // declines an event. Cancelling the track keeps a press taken midway from ending as a tap or
    // swipe.
    if (took && !it->capturedByUi) {
        it->capturedByUi = true;
        recognizer_.Cancel(e.id);
    }
    bool captured = it->capturedByUi;
    // Removed before the recognizer is fed, so a gesture callback already sees this pointer as up.
    if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) pointers_.erase(it);
    if (captured) return;
    // While gestures are off the track is dropped. Switching them on in mid-drag reports nothing
    // until the next press, since the recognizer ignores moves and releases without a track.
    if (gesturesEnabled)
        recognizer_.Feed(e);
    else
        recognizer_.Cancel(e.id);
}

void Input::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Presses in progress never finish while in the background.
    double now = Now();
    // Walks a copy, as the interceptor runs arbitrary code during the loop. It is called directly,
    // not through the queue, so it learns of the cancelled presses before this call returns.
    std::vector<Pointer> was = pointers_;
    for (const Pointer& p : was)
        if (interceptor_) interceptor_(MakeEvent(p.id, PointerPhase::Cancel, p.position, now));
    pointers_.clear();
    recognizer_.CancelAll();
    // Only the fingers in progress are dropped. The position in the script is kept, so a later
    // resume event can still start.
    scripted_.clear();
    fingers_.clear();
}

// --- scripts ---

void Input::StartScripted(const InputScript::Event& e, double now) {
    // Finger actions are only recorded here, and AdvanceScript performs the presses; keys and
    // commands take effect at once.
    bool presses = e.action == InputScript::Action::Swipe || e.action == InputScript::Action::Tap ||
                   e.action == InputScript::Action::DoubleTap;
    // The count includes entries still waiting for their start, such as the second half of a
    // double tap.
    if (presses && scripted_.size() >= kMaxScriptedFingers) {
        // The exchange makes this warn once per script; PlayScript rearms it.
        if (!std::exchange(warnedTooManyFingers_, true))
            Log::Warning("Input script: line " + std::to_string(e.line) + " and others press while " +
                         std::to_string(kMaxScriptedFingers) +
                         " fingers are down; those presses are skipped");
        return;
    }
    switch (e.action) {
        case InputScript::Action::Swipe:
            // The end is counted from the scripted time, not from the frame that noticed the
            // event, so a late frame does not stretch the swipe.
            scripted_.push_back({nextScriptedFinger_++, e.time, e.time + e.duration, FromNormalised(e.from),
                                 FromNormalised(e.to), false});
            break;
        case InputScript::Action::Tap:
            scripted_.push_back({nextScriptedFinger_++, e.time, e.time + kTapHold, FromNormalised(e.from),
                                 FromNormalised(e.from), false});
            break;
        case InputScript::Action::DoubleTap: {
            Vector2 p = FromNormalised(e.from);
            scripted_.push_back({nextScriptedFinger_++, e.time, e.time + kTapHold, p, p, false});
            // A double tap at 1.00 presses until 1.05, presses again at 1.15 and releases at 1.20.
            double second = e.time + kTapHold + kDoubleTapGap;
            scripted_.push_back({nextScriptedFinger_++, second, second + kTapHold, p, p, false});
            break;
        }
        case InputScript::Action::Key:
            // EarlyUpdate has already cleared the edge lists, so this edge lasts for the rest of
            // the frame. A key already held gives no new press but is still released in the next
            // pass.
            if (!held_[e.key]) downThisFrame_.push_back(e.key);
            held_[e.key] = true;
            releaseNextFrame_.push_back(e.key);
            break;
        case InputScript::Action::Pause:
            commands_.push_back(InputCommand::Pause);
            break;
        case InputScript::Action::Resume:
            commands_.push_back(InputCommand::Resume);
            break;
        case InputScript::Action::Quit:
            commands_.push_back(InputCommand::Quit);
            break;
    }
    (void)now;
}

void Input::AdvanceScript(double now) {
    // The loop stops at the first event in the future, so events have to be in time order. The
    // small tolerance keeps rounding from delaying one by a frame.
    const auto& events = script_.events();
    while (nextScriptEvent_ < events.size() && events[nextScriptEvent_].time <= now + 1e-9)
        StartScripted(events[nextScriptEvent_++], now);
    // Scripted fingers: a press, moves along the line each frame, a release, as a real drag makes.
    // Callbacks run inside HandlePointer and may replace the script: each finger is looked up anew.
    auto alive = [this](size_t i, int id) { return i < scripted_.size() && scripted_[i].id == id; };
    // The index advances only for a finger that stays in the list; after an erase or a replaced
    // script the same index is examined again.
    for (size_t i = 0; i < scripted_.size();) {
        // A copy, because HandlePointer may lead to PlayScript, which clears the list.
        ScriptedFinger f = scripted_[i];
        if (f.start > now + 1e-9) {  // the second tap of a double tap waits its turn
            ++i;
            continue;
        }
        if (!f.pressed) {
            // Marked before the call, since the entry may be gone afterwards.
            scripted_[i].pressed = true;
            HandlePointer(MakeEvent(f.id, PointerPhase::Down, f.from, now));
            if (!alive(i, f.id)) continue;
        }
        // A long frame can do everything in one pass: a swipe from 2.0 to 2.3 first seen at 2.5 is
        // pressed, moved to its end and released, all stamped 2.5.
        if (now + 1e-9 >= f.end) {
            if (f.to != f.from) HandlePointer(MakeEvent(f.id, PointerPhase::Move, f.to, now));
            if (alive(i, f.id)) HandlePointer(MakeEvent(f.id, PointerPhase::Up, f.to, now));
            // Checked again, since the release may have run a callback that replaced the script,
            // and the erase would then hit another entry or none.
            if (alive(i, f.id)) scripted_.erase(scripted_.begin() + static_cast<long>(i));
            continue;
        }
        if (now > f.start) {
            // The end test above leaves now before f.end, and now is past f.start, so the divisor
            // is positive and t lies between 0 and 1. From 2.0 to 2.5, a frame at 2.1 gives 0.2.
            float t = static_cast<float>((now - f.start) / (f.end - f.start));
            HandlePointer(MakeEvent(f.id, PointerPhase::Move, Vector2::Lerp(f.from, f.to, t), now));
        }
        if (alive(i, f.id)) ++i;
    }
}

// --- gestures ---

Input::Token Input::Add(Subscription s) {
    // Token 0 marks a removed entry, so a live subscription must never carry it.
    s.token = nextToken_++;
    Token t = s.token;
    subs_.push_back(std::move(s));
    // Added inside a callback: the dispatch loop only runs over the entries that were there before.
    return t;
}

Input::Token Input::OnSwipeEnd(std::function<void(const SwipeGesture&)> fn, const Object* owner) {
    // The separate flag tells a subscription made without an owner, which stays until
    // unsubscribed, from one whose owner has gone.
    return Add({0, Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, std::move(fn), {}, 0});
}

Input::Token Input::OnTap(std::function<void(const TapGesture&)> fn, const Object* owner) {
    return Add({0, Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, {}, std::move(fn), 1});
}

Input::Token Input::OnDoubleTap(std::function<void(const TapGesture&)> fn, const Object* owner) {
    return Add({0, Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, {}, std::move(fn), 2});
}

void Input::Unsubscribe(Token token) {
    if (!token) return;
    for (auto& s : subs_) {
        if (s.token != token) continue;
        s.token = 0;
        subsRemoved_ = true;
    }
    // During a dispatch the entry is only marked, because erasing would shift the entries under
    // the running index loop. The outermost Dispatch then sweeps it.
    if (dispatchDepth_ == 0 && subsRemoved_) {
        std::erase_if(subs_, [](const Subscription& s) { return s.token == 0; });
        subsRemoved_ = false;
    }
}

void Input::Dispatch(int kind, const SwipeGesture* swipe, const TapGesture* tap) {
    ++dispatchDepth_;
    // Fixed before the loop, so a subscription added by a callback first hears the next gesture.
    // Indexing instead of iterators survives the list growing.
    size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i) {
        // Tested at each entry's turn, so one unsubscribed by an earlier callback is no longer
        // called.
        if (subs_[i].token == 0 || subs_[i].kind != kind) continue;
        if (subs_[i].hasOwner && !subs_[i].owner) {
            subs_[i].token = 0;
            subsRemoved_ = true;
            continue;
        }
        // A copy: the callback may subscribe (growing the list) or unsubscribe itself.
        if (kind == 0) {
            auto fn = subs_[i].swipe;
            if (fn) fn(*swipe);
        } else {
            auto fn = subs_[i].tap;
            if (fn) fn(*tap);
        }
    }
    // A callback can cause a nested dispatch; only the outermost one may compact the list.
    if (--dispatchDepth_ == 0 && subsRemoved_) {
        std::erase_if(subs_, [](const Subscription& s) { return s.token == 0; });
        subsRemoved_ = false;
    }
}

// --- pointers, keys and axes ---

const Input::Pointer* Input::FindPointer(int id) const {
    // The returned pointer refers into the list and is good only until the list next changes.
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Buttons are 0 left, 1 right and 2 middle; others read as up. A press captured by the UI still
// counts as held.
bool Input::GetMouseButton(int button) const {
    int id = button == 0 ? kMouseLeft : button == 1 ? kMouseRight : button == 2 ? kMouseMiddle : 0;
    return id && FindPointer(id);
}

int32_t Input::KeyFromName(std::string_view name) {
    // SDL needs a terminated string, which a string_view does not promise.
    std::string s(name);
    return SDL_GetKeyFromName(s.c_str());
}

bool Input::GetKey(int32_t k) const {
    auto it = held_.find(k);
    return it != held_.end() && it->second;
}
bool Input::GetKeyDown(int32_t k) const {
    return std::find(downThisFrame_.begin(), downThisFrame_.end(), k) != downThisFrame_.end();
}
bool Input::GetKeyUp(int32_t k) const {
    return std::find(upThisFrame_.begin(), upThisFrame_.end(), k) != upThisFrame_.end();
}
bool Input::GetKey(std::string_view name) const {
    return GetKey(KeyFromName(name));
}
bool Input::GetKeyDown(std::string_view name) const {
    return GetKeyDown(KeyFromName(name));
}
bool Input::GetKeyUp(std::string_view name) const {
    return GetKeyUp(KeyFromName(name));
}

float Input::GetAxisRaw(std::string_view axis) const {
    // Opposite keys cancel to 0, and both keys of one direction still give 1.
    auto dir = [this](int32_t neg1, int32_t neg2, int32_t pos1, int32_t pos2) {
        float v = 0.0f;
        if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
        return v;
    };
    if (axis == "Horizontal") return dir(SDLK_LEFT, SDLK_a, SDLK_RIGHT, SDLK_d);
    if (axis == "Vertical") return dir(SDLK_DOWN, SDLK_s, SDLK_UP, SDLK_w);
    Log::Error("Input.GetAxis: unknown axis '" + std::string(axis) + "'");
    return 0.0f;
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Horizontal") return axisH_;
    if (axis == "Vertical") return axisV_;
    // An unknown name goes on to GetAxisRaw, which logs it and returns 0.
    return GetAxisRaw(axis);
}

// Moves each axis toward its raw value without overshooting. At 1/60 second a step is 0.05, so 0
// reaches 1 in about 20 frames. Reversing from 0.8 toward -1 drops to 0 and lands on -0.05 in the
// same frame, while releasing the key eases back by 0.05 a frame.
void Input::UpdateAxes(float dt) {
    auto follow = [dt](float cur, float target) {
        if (target != 0.0f && cur * target < 0.0f) cur = 0.0f;  // reversing snaps through zero
        float step = kAxisSpeed * dt;
        if (cur < target) return std::min(cur + step, target);
        return std::max(cur - step, target);
    };
    axisH_ = follow(axisH_, GetAxisRaw("Horizontal"));
    axisV_ = follow(axisV_, GetAxisRaw("Vertical"));
}

}  // namespace engine
