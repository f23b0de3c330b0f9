#pragma once
#include <string>

// Numbers written as the debug labels and reports show them.
class NumberText {
public:
    // A fixed number of decimals ("F2" is Fixed(v, 2)).
    static std::string Fixed(double value, int decimals);
    // At least three digits before the point and one after ("059.9").
    static std::string Padded3_1(double value);
    // The shortest text that reads back as the same float ("59.94", "2.1474836E+09" style).
    static std::string Shortest(float value);
};
