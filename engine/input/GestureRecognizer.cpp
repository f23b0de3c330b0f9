/*
 * Follows each pressed pointer as a track and sorts its release into a tap, a double tap, a swipe
 * or nothing. Feed drives it: Down opens a track, Move widens its furthest travel, and Up removes
 * it and calls the sink. Fractional thresholds become pixels through the unit set by
 * SetScreenSize, and the last tap is remembered across pointers.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>

namespace engine {

void GestureRecognizer::SetScreenSize(int width, int height) {
    int shorter = std::min(width, height);
    // A zero or negative size keeps the previous unit, since a unit of 0 would turn the distance
    // thresholds into 0.
    if (shorter > 0) unit_ = static_cast<float>(shorter);
}

bool GestureRecognizer::IsTracking(int id) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [id](const Track& t) { return t.id == id; });
}

void GestureRecognizer::Cancel(int id) {
    std::erase_if(tracks_, [id](const Track& t) { return t.id == id; });
}

void GestureRecognizer::CancelAll() {
    tracks_.clear();
}

void GestureRecognizer::Feed(const PointerEvent& e) {
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == e.id; });
    switch (e.phase) {
        case PointerPhase::Down:
            if (it != tracks_.end()) tracks_.erase(it);  // a press without release: start over
            tracks_.push_back({e.id, e.position, e.position, e.time, 0.0f});
            return;
        case PointerPhase::Move:
            if (it == tracks_.end()) return;
            it->last = e.position;
            it->maxTravel = std::max(it->maxTravel, Vector2::Distance(it->start, e.position));
            return;
        case PointerPhase::Cancel:
            if (it != tracks_.end()) tracks_.erase(it);
            return;
        case PointerPhase::Up:
            break;
    }
    if (it == tracks_.end()) return;
    // Copied and erased before the sink runs, so a callback that changes the tracks cannot
    // invalidate what is used below.
    Track t = *it;
    tracks_.erase(it);
    t.maxTravel = std::max(t.maxTravel, Vector2::Distance(t.start, e.position));
    float duration = static_cast<float>(e.time - t.startTime);
    float travel = Vector2::Distance(t.start, e.position);

    // The furthest travel counts, so a drag that returns to its start is no tap. With a unit of
    // 720 a tap stays within 14.4 pixels and a swipe needs 28.8.
    if (t.maxTravel <= Pixels(settings.tapMaxDistance) && duration <= settings.tapMaxDuration) {
        TapGesture tap{t.id, e.position, 1};
        bool isDouble =
            hasLastTap_ && t.startTime - lastTapTime_ <= settings.doubleTapMaxInterval &&
            Vector2::Distance(lastTapPosition_, e.position) <= Pixels(settings.doubleTapMaxDistance);
        if (isDouble) {
            tap.tapCount = 2;
            hasLastTap_ = false;  // a third tap starts a new pair
        } else {
            hasLastTap_ = true;
            lastTapPosition_ = e.position;
            lastTapTime_ = e.time;
        }
        if (sink_.tap) sink_.tap(tap);
        if (isDouble && sink_.doubleTap) sink_.doubleTap(tap);
        return;
    }
    // A release that is no tap breaks a pair in progress.
    hasLastTap_ = false;
    if (travel >= Pixels(settings.swipeMinDistance) && duration <= settings.swipeMaxDuration) {
        SwipeGesture s{t.id, t.start, e.position, e.position - t.start, duration};
        if (sink_.swipe) sink_.swipe(s);
    }
}

}  // namespace engine
