#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// Test scenes only: sends messages by name to objects by name at set times, so that a headless run can
// drive the hub (score, game over, restart, pause) before the player and the windows exist. The game's
// own flow loads no scene that holds one.
class TimedMessageSender : public engine::Component {
public:
    struct TimedMessage {
        float time = 0.0f;  // scaled seconds after the sender starts
        std::string target = "Manager";
        std::string message;
        bool withArgument = false;
        int argument = 0;

        static void Fields(engine::StructFields<TimedMessage>& f) {
            f.Field("time", &TimedMessage::time)
                .Field("target", &TimedMessage::target)
                .Field("message", &TimedMessage::message)
                .Field("withArgument", &TimedMessage::withArgument)
                .Field("argument", &TimedMessage::argument);
        }
    };

    std::vector<TimedMessage> messages;

    void Start() override;
    static void Reflect(engine::TypeBuilder<TimedMessageSender>& t);

private:
    engine::Routine SendAll();
};
