/*
 * A single routine works through a sorted copy of the messages, waits out the gap before each one
 * and looks its target up by name only when the message is due. A target missing at that moment
 * costs a warning and that message; the later ones still go out.
 */
#include "game/Testing/TimedMessageSender.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

void TimedMessageSender::Reflect(engine::TypeBuilder<TimedMessageSender>& t) {
    t.Field("messages", &TimedMessageSender::messages);
}

void TimedMessageSender::Start() {
    StartRoutine(SendAll());
}

engine::Routine TimedMessageSender::SendAll() {
    std::vector<TimedMessage> queue = messages;
    // Stable, so messages with equal times go out in the order they are listed.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.time < b.time; });
    float elapsed = 0.0f;
    for (const TimedMessage& m : queue) {
        // Only the gap is waited: times 2, 2 and 5 wait 2, 0 and 3 seconds.
        if (m.time > elapsed) {
            co_await engine::Seconds(m.time - elapsed);
            elapsed = m.time;
        }
        engine::SceneObject* target = world().Find(m.target);
        if (!target) {
            engine::Log::Warning("TimedMessageSender: no object named '" + m.target + "' for " + m.message);
            continue;
        }
        if (m.withArgument)
            target->SendMessage(m.message, engine::MessageArg(m.argument), true);
        else
            target->SendMessage(m.message, engine::MessageArg{}, true);
    }
}
