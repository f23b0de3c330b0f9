/*
 * Plain settings holder: seven public fields start at zero or false and are registered by name in
 * Reflect, while the one method returns a constant without reading them.
 */
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The settings of an advert-reward test, on the hub's object. Nothing reads them and nothing happens when
// it starts.
class ABTester : public engine::Component {
public:
    bool testerType = false;
    bool testGameoverAdBtn = false;
    int32_t rewardA = 0;
    int32_t additionalRewardTimeA = 0;
    int32_t rewardB = 0;
    int32_t additionalRewardTimeB = 0;
    int32_t additionalGameoverAdCount = 0;

    // Stays 10 whatever testerType and the A and B values hold; it is not registered below, so it
    // changes only in code.
    int gameoverAdBtnReward() const { return 10; }

    static void Reflect(engine::TypeBuilder<ABTester>& t) {
        t.Field("testerType", &ABTester::testerType)
            .Field("testGameoverAdBtn", &ABTester::testGameoverAdBtn)
            .Field("rewardA", &ABTester::rewardA)
            .Field("additionalRewardTimeA", &ABTester::additionalRewardTimeA)
            .Field("rewardB", &ABTester::rewardB)
            .Field("additionalRewardTimeB", &ABTester::additionalRewardTimeB)
            .Field("additionalGameoverAdCount", &ABTester::additionalGameoverAdCount);
    }
};
