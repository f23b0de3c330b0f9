#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Once, when created, tightens or widens the label on its object for the active language's script
// (Korean, Japanese, Chinese); western languages keep the label as set.
class LocalizeLabelSpacing : public engine::Component {
public:
    // A font size times `factor`, to the nearest whole size, halves to the even one.
    static int ScaleFontSize(int size, float factor);

    void Awake() override;
};
