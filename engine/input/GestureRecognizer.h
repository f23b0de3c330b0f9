#pragma once
#include <functional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// Thresholds of the recognizer. Distances are fractions of the screen's shorter side, so that a
// gesture means the same on every screen (and a scripted one at any resolution); times are seconds.
struct GestureSettings {
    float swipeMinDistance = 0.04f;     // shorter drags are no swipe
    float swipeMaxDuration = 1.0f;      // slower drags are no swipe
    float tapMaxDistance = 0.02f;       // a press that moves further is no tap
    float tapMaxDuration = 0.3f;        // a press held longer is no tap
    float doubleTapMaxInterval = 0.3f;  // from the first tap's release to the second press
    float doubleTapMaxDistance = 0.06f;
};

// A finished swipe: the press and release points in screen pixels (origin bottom left), the vector
// between them and the time it took.
struct SwipeGesture {
    int pointerId = 0;
    Vector2 start;
    Vector2 end;
    Vector2 vector;
    float duration = 0.0f;
};

struct TapGesture {
    int pointerId = 0;
    Vector2 position;
    int tapCount = 1;  // 2 for the second tap of a double tap
};

// Turns pointer events into swipe ends, taps and double taps. Each pointer is followed on its own; a
// release decides: a short, quick press is a tap (and a second tap close by and soon after also makes
// a double tap); a drag long enough and quick enough is a swipe; anything else is nothing.
class GestureRecognizer {
public:
    struct Sink {
        std::function<void(const SwipeGesture&)> swipe;
        std::function<void(const TapGesture&)> tap;
        std::function<void(const TapGesture&)> doubleTap;
    };

    GestureSettings settings;

    void SetScreenSize(int width, int height);
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void Feed(const PointerEvent& e);
    // Forgets the pointers that are down (focus lost, pause, a pointer the UI took).
    void Cancel(int pointerId);
    void CancelAll();
    bool IsTracking(int pointerId) const;

private:
    struct Track {
        int id;
        Vector2 start;
        Vector2 last;
        double startTime;
        float maxTravel;  // pixels, furthest from the start
    };
    float Pixels(float fraction) const { return fraction * unit_; }

    std::vector<Track> tracks_;
    Sink sink_;
    float unit_ = 720.0f;
    bool hasLastTap_ = false;
    Vector2 lastTapPosition_;
    double lastTapTime_ = 0.0;
};

}  // namespace engine
