/*
 * Holds the table of biome looks and finds a row in it by name. The rows sit in one constant
 * vector built at the first lookup, and FindBiomeStyle hands out pointers into it. Those pointers
 * stay good until the program ends, because the vector is never changed after it is built.
 * CheckSceneList uses the same lookup to decide whether a biome name is known.
 */
#include "Style.h"

#include <vector>

namespace chunkgen {

namespace {
// Shallow reefs are teal and smooth, the middle waters blue-grey and broken, the deeps violet-black and
// jagged, with fewer and larger shapes behind them. Rock stays darker than anything that glows.
const std::vector<BiomeStyle>& Styles() {
    // The values are matched to BiomeStyle's fields by position alone, so a field added or moved
    // there must be added or moved in each row. In each row the rim is brighter than the fill and
    // the silhouette darker than both, which keeps the rock's edge readable against what stands
    // behind it.
    static const std::vector<BiomeStyle> styles = {
        {"Arapoa",
         101180116,
         {0.140f, 0.340f, 0.360f, 1},
         {0.176f, 0.422f, 0.405f, 1},
         {4, 0.28f, 0.30f, 0.28f},
         {0.020f, 0.050f, 0.060f, 1},
         6,
         2.4f,
         {0.45f, 0.95f, 0.90f, 0.16f}},
        {"Kore",
         111151805,
         {0.120f, 0.300f, 0.340f, 1},
         {0.158f, 0.370f, 0.387f, 1},
         {4, 0.22f, 0.25f, 0.27f},
         {0.018f, 0.045f, 0.058f, 1},
         5,
         2.8f,
         {0.50f, 0.85f, 1.00f, 0.14f}},
        {"Papaimato",
         116011601,
         {0.160f, 0.320f, 0.280f, 1},
         {0.229f, 0.422f, 0.317f, 1},
         {3, 0.35f, 0.45f, 0.24f},
         {0.022f, 0.048f, 0.045f, 1},
         7,
         2.0f,
         {0.55f, 1.00f, 0.75f, 0.15f}},
        {"Horo",
         108151815,
         {0.120f, 0.220f, 0.320f, 1},
         {0.158f, 0.282f, 0.387f, 1},
         {3, 0.38f, 0.50f, 0.25f},
         {0.016f, 0.032f, 0.055f, 1},
         5,
         3.2f,
         {0.45f, 0.70f, 1.00f, 0.14f}},
        {"Iatuku",
         109012021,
         {0.140f, 0.200f, 0.280f, 1},
         {0.211f, 0.264f, 0.370f, 1},
         {2, 0.45f, 0.60f, 0.24f},
         {0.018f, 0.028f, 0.045f, 1},
         4,
         3.6f,
         {0.60f, 0.75f, 1.00f, 0.13f}},
        {"Kuiti",
         111210920,
         {0.113f, 0.240f, 0.260f, 1},
         {0.141f, 0.317f, 0.317f, 1},
         {3, 0.30f, 0.40f, 0.25f},
         {0.015f, 0.036f, 0.042f, 1},
         6,
         2.6f,
         {0.40f, 0.90f, 0.85f, 0.14f}},
        {"Onepunui",
         115140516,
         {0.180f, 0.200f, 0.240f, 1},
         {0.264f, 0.264f, 0.317f, 1},
         {4, 0.20f, 0.20f, 0.28f},
         {0.022f, 0.024f, 0.036f, 1},
         3,
         4.2f,
         {0.75f, 0.80f, 1.00f, 0.12f}},
        {"Pokapango",
         116151101,
         {0.140f, 0.120f, 0.240f, 1},
         {0.246f, 0.176f, 0.387f, 1},
         {2, 0.48f, 0.70f, 0.22f},
         {0.016f, 0.012f, 0.034f, 1},
         3,
         4.8f,
         {0.70f, 0.55f, 1.00f, 0.14f}},
        {"Wahitapu",
         123010809,
         {0.100f, 0.087f, 0.160f, 1},
         {0.194f, 0.123f, 0.299f, 1},
         {1, 0.52f, 0.80f, 0.21f},
         {0.010f, 0.008f, 0.022f, 1},
         2,
         5.5f,
         {0.80f, 0.45f, 0.95f, 0.13f}},
    };
    return styles;
}
}  // namespace

// The match is exact, capitals included: "Kore" is found, "kore" gives null. Callers must test for
// null before reading the style.
const BiomeStyle* FindBiomeStyle(const std::string& biome) {
    for (const BiomeStyle& s : Styles())
        if (s.biome == biome) return &s;
    return nullptr;
}

}  // namespace chunkgen
