#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerEvent.h"

union SDL_Event;

namespace engine {

class Object;

// What an input script asks of the executable, which polls them each frame (PollCommand).
enum class InputCommand { Pause, Resume, Quit };

// Pointer, touch, key and axis input of a world (created on first use by World::System<Input>()).
//
// The executable feeds it SDL events (HandleSdlEvent) and the screen size (SetScreenSize); an input
// script (PlayScript) feeds it the same pointer events a finger would make. Events are queued and
// handled at the start of the next frame (EarlyUpdate), before the fixed steps: first the pointer
// interceptor (the UI) sees each pointer event; a press it takes is the UI's until released, and the
// gesture recognizer sees only the pointers the UI left. Gesture callbacks then run in event order.
//
// Positions are screen pixels, origin BOTTOM LEFT, y up. The mouse acts as one finger per button
// (-1 left, -2 right, -3 middle); touch fingers are numbered from 0 in the order they touch.
class Input : public WorldSystem {
public:
    using Token = uint64_t;
    using PointerInterceptor = std::function<bool(const PointerEvent&)>;

    Input();
    ~Input() override;
    static Input& Get();  // the current world's

    int Order() const override { return -1000; }
    void EarlyUpdate() override;
    void OnApplicationPause(bool paused) override;

    // --- feeding ---
    void HandleSdlEvent(const SDL_Event& e);
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // A pointer event in pixels (origin bottom left), handled with the next frame.
    void InjectPointer(int id, PointerPhase phase, Vector2 position);
    void InjectKey(int32_t keycode, bool down);
    // Plays a script against real time since start (World time.realtime); replaces any script playing.
    void PlayScript(InputScript script);
    bool LoadScript(const std::filesystem::path& file, std::string* error = nullptr);
    bool scriptFinished() const { return nextScriptEvent_ >= script_.events().size() && scripted_.empty(); }
    // Pause, resume and quit lines of the script, in order.
    bool PollCommand(InputCommand& out);

    // --- the UI's hook ---
    void SetPointerInterceptor(PointerInterceptor interceptor) { interceptor_ = std::move(interceptor); }

    // --- gestures ---
    GestureRecognizer& recognizer() { return recognizer_; }
    GestureSettings& gestureSettings() { return recognizer_.settings; }
    // Subscriptions return a token for Unsubscribe. With an owner, the callback is dropped once the
    // owner is destroyed, so it never calls into a dead component. Unsubscribing inside a callback is
    // safe; a callback subscribed inside one is first called for the next gesture.
    Token OnSwipeEnd(std::function<void(const SwipeGesture&)> fn, const Object* owner = nullptr);
    Token OnTap(std::function<void(const TapGesture&)> fn, const Object* owner = nullptr);
    Token OnDoubleTap(std::function<void(const TapGesture&)> fn, const Object* owner = nullptr);
    void Unsubscribe(Token token);
    // While false, pointers still reach the interceptor but make no gestures.
    bool gesturesEnabled = true;

    // --- pointers ---
    struct Pointer {
        int id;
        Vector2 position;
        Vector2 pressPosition;
        bool capturedByUi;
    };
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* FindPointer(int id) const;
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;  // 0 left, 1 right, 2 middle

    // --- keys and axes ---
    // Held now / pressed this frame / released this frame. Keycodes are SDL's; names are SDL key names
    // ("Escape", "Space", "A", "Left"), looked up each call: cache SDL_GetKeyFromName in hot paths.
    bool GetKey(int32_t keycode) const;
    bool GetKeyDown(int32_t keycode) const;
    bool GetKeyUp(int32_t keycode) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    static int32_t KeyFromName(std::string_view name);
    // "Horizontal" (Left/Right, A/D) and "Vertical" (Down/Up, S/W): raw is -1, 0 or 1; the smoothed one
    // moves towards it at 3 units a second and snaps to 0 when the direction reverses.
    float GetAxisRaw(std::string_view axis) const;
    float GetAxis(std::string_view axis) const;

private:
    struct Subscription {
        Token token;
        Ref<Object> owner;
        bool hasOwner;
        std::function<void(const SwipeGesture&)> swipe;
        std::function<void(const TapGesture&)> tap;
        int kind;  // 0 swipe, 1 tap, 2 double tap
    };
    struct Queued {
        bool isKey;
        PointerEvent pointer;
        int32_t key;
        bool down;
    };
    struct ScriptedFinger {
        int id;
        double start;
        double end;
        Vector2 from;
        Vector2 to;  // pixels
        bool pressed;
    };

    Token Add(Subscription s);
    void Dispatch(int kind, const SwipeGesture* swipe, const TapGesture* tap);
    void HandlePointer(PointerEvent e);
    void AdvanceScript(double now);
    void StartScripted(const InputScript::Event& e, double now);
    Vector2 FromNormalised(Vector2 n) const;
    PointerEvent MakeEvent(int id, PointerPhase phase, Vector2 position, double time) const;
    int FingerFor(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);
    double Now() const;
    void UpdateAxes(float dt);

    GestureRecognizer recognizer_;
    PointerInterceptor interceptor_;
    std::vector<Subscription> subs_;
    Token nextToken_ = 1;
    int dispatchDepth_ = 0;
    bool subsRemoved_ = false;

    std::vector<Queued> queue_;
    std::vector<Queued> processing_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our finger number
    Vector2 mousePosition_;
    int width_ = 0;
    int height_ = 0;

    std::unordered_map<int32_t, bool> held_;
    std::vector<int32_t> downThisFrame_;
    std::vector<int32_t> upThisFrame_;
    std::vector<int32_t> releaseNextFrame_;
    float axisH_ = 0.0f, axisV_ = 0.0f;

    InputScript script_;
    size_t nextScriptEvent_ = 0;
    std::vector<ScriptedFinger> scripted_;
    int nextScriptedFinger_ = kFirstScriptedFinger;
    bool warnedTooManyFingers_ = false;
    std::deque<InputCommand> commands_;
};

}  // namespace engine
