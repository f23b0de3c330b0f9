/*
 * Queues triangles and turns them into pixels later, 32 rows at a time. Submit copies vertices,
 * trims the clip to the target and picks two raster functions per command; Flush sorts the
 * triangles into bands and runs the bands on the caller and the pool. Each band first applies a
 * pending clear, then calls Raster with a clip cut to its own rows, so threads never write the
 * same pixel. One target is queued at a time: moving to another pixel pointer flushes the first.
 * Vertices, commands and band lists stay untouched while bands run, which is why they need no
 * lock.
 */
#include "engine/render/SoftRasterizer.h"

#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
// Stays undefined on other targets, where #if reads it as 0 and the scalar loop in Raster does all
// the work.
#define SOFT_RASTERIZER_SSE2 1
#endif

namespace engine {

namespace {

// Rounded x / 255 without a division, for x up to 255 * 255. For 255 * 128 = 32640: plus 128 is
// 32768, plus its own high byte 128 is 32896, shifted down gives 128. The largest intermediate is
// 65407, so the same steps also fit the 16-bit lanes of Lanes::Div.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// ceil(v - 0.5) for the pixel-centre rule, without a libm call; |v| is bounded by the caller.
inline int CeilHalf(float v) {
    // The cast truncates towards zero, which is already the ceiling for negative values; only a
    // positive fraction needs the extra 1. So 2.5 gives 2, 2.6 gives 3 and 0.2 gives 0. Using it
    // for both the first pixel and the exclusive end gives a pixel centre on a shared edge to
    // exactly one of the two spans.
    v -= 0.5f;
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// Source channels come in straight, each 0 to 255. The mode is a template argument so that the
// pixel loop carries no branch on it.
template <BlendMode M>
inline void Blend(uint32_t& d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
    if constexpr (M == BlendMode::None) {
        d = Pack(sa, sr, sg, sb);
    } else if constexpr (M == BlendMode::Alpha) {
        if (sa == 0) return;
        if (sa == 255) {
            d = Pack(255, sr, sg, sb);
            return;
        }
        // The two weights add up to 255, so the sum under Div255 never exceeds 255 * 255. White at
        // alpha 128 over a transparent 0 pixel stores 128 in all four channels: the colour in the
        // target is already scaled by its coverage.
        uint32_t v = d, ia = 255 - sa;
        uint32_t r = Div255(sr * sa + ((v >> 16) & 255) * ia);
        uint32_t g = Div255(sg * sa + ((v >> 8) & 255) * ia);
        uint32_t b = Div255(sb * sa + (v & 255) * ia);
        uint32_t a = sa + Div255((v >> 24) * ia);
        d = Pack(a, r, g, b);
    } else if constexpr (M == BlendMode::Additive) {
        if (sa == 0) return;
        uint32_t v = d;
        uint32_t r = std::min<uint32_t>(255, ((v >> 16) & 255) + Div255(sr * sa));
        uint32_t g = std::min<uint32_t>(255, ((v >> 8) & 255) + Div255(sg * sa));
        uint32_t b = std::min<uint32_t>(255, (v & 255) + Div255(sb * sa));
        uint32_t a = std::min<uint32_t>(255, (v >> 24) + sa);
        d = Pack(a, r, g, b);
    } else {  // Multiply
        // The target keeps its own alpha, and the source alpha has no effect in this mode.
        uint32_t v = d;
        d = Pack(v >> 24, Div255(sr * ((v >> 16) & 255)), Div255(sg * ((v >> 8) & 255)),
                 Div255(sb * (v & 255)));
    }
}

// Texel as straight ARGB channels, nearest or bilinear with clamped edges.
inline void Sample(const SoftSurface& t, float u, float v, uint32_t& r, uint32_t& g, uint32_t& b,
                   uint32_t& a) {
    if (!t.linear) {
        // The clamp matters at the far edge: u = 1 gives exactly t.width, one past the last texel.
        int x = std::clamp(static_cast<int>(u * t.width), 0, t.width - 1);
        int y = std::clamp(static_cast<int>(v * t.height), 0, t.height - 1);
        uint32_t p = t.pixels[y * t.pitch + x];
        a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return;
    }
    // Subtracting 0.5 puts texel centres on whole numbers: with width 4, u = 0.5 gives 1.5, an
    // even mix of texels 1 and 2. Clamping before the conversion keeps a far-off coordinate within
    // int range.
    float fu = std::clamp(u * t.width - 0.5f, -1.0f, static_cast<float>(t.width));
    float fv = std::clamp(v * t.height - 0.5f, -1.0f, static_cast<float>(t.height));
    float flu = std::floor(fu), flv = std::floor(fv);
    int x0 = static_cast<int>(flu), y0 = static_cast<int>(flv);
    uint32_t wx = static_cast<uint32_t>((fu - flu) * 256.0f), wy = static_cast<uint32_t>((fv - flv) * 256.0f);
    // The right and lower neighbours must be taken before x0 and y0 are clamped. At fu = -0.5, x0
    // is -1 and x1 is 0, so both end on texel 0; clamping first would make x1 texel 1 and blend it
    // into the edge.
    int x1 = std::clamp(x0 + 1, 0, t.width - 1), y1 = std::clamp(y0 + 1, 0, t.height - 1);
    x0 = std::clamp(x0, 0, t.width - 1);
    y0 = std::clamp(y0, 0, t.height - 1);
    uint32_t p00 = t.pixels[y0 * t.pitch + x0], p10 = t.pixels[y0 * t.pitch + x1];
    uint32_t p01 = t.pixels[y1 * t.pitch + x0], p11 = t.pixels[y1 * t.pitch + x1];
    // The four weights always total 65536, so the shift by 16 normalises and 32768 rounds. A
    // channel sum peaks near 255 * 65536, well inside 32 bits.
    uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    auto ch = [&](int s) {
        return (((p00 >> s) & 255) * w00 + ((p10 >> s) & 255) * w10 + ((p01 >> s) & 255) * w01 +
                ((p11 >> s) & 255) * w11 + 32768) >>
               16;
    };
    a = ch(24), r = ch(16), g = ch(8), b = ch(0);
}

#if SOFT_RASTERIZER_SSE2
// Two pixels at a time as eight 16-bit lanes (b, g, r, a, b, g, r, a).
struct Lanes {
    __m128i zero = _mm_setzero_si128();
    __m128i k128 = _mm_set1_epi16(128);
    __m128i k255 = _mm_set1_epi16(255);
    // _mm_set_epi16 lists the highest lane first, so the zeros here and the 255s below fall on
    // lanes 7 and 3, the two alphas.
    __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);

    // Div255 on eight unsigned lanes; inputs up to 65025 do not wrap.
    __m128i Div(__m128i x) const {
        x = _mm_add_epi16(x, k128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    template <BlendMode M>
    __m128i Blend(__m128i src, __m128i dst) const {
        if constexpr (M == BlendMode::None) {
            return src;
        } else if constexpr (M == BlendMode::Multiply) {
            // Multiplying the alpha lane by 255 and dividing by 255 again returns the target's
            // alpha unchanged, as the scalar Blend does.
            __m128i mul = _mm_or_si128(_mm_and_si128(src, rgbMask), alpha255);
            return Div(_mm_mullo_epi16(mul, dst));
        } else {
            // Copies each pixel's alpha from its fourth lane into all four of its lanes.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
            // Colour takes the source alpha; the alpha lane takes 255 so that it becomes sa (+ rest).
            __m128i mul = _mm_or_si128(_mm_and_si128(a, rgbMask), alpha255);
            __m128i s = _mm_mullo_epi16(src, mul);
            if constexpr (M == BlendMode::Alpha) {
                __m128i ia = _mm_sub_epi16(k255, a);
                return Div(_mm_add_epi16(s, _mm_mullo_epi16(dst, ia)));
            } else {
                // The sum can reach 510 here; it is cut to 255 when the caller packs the lanes to
                // bytes, so the result must go through _mm_packus_epi16.
                return _mm_adds_epu16(dst, Div(s));
            }
        }
    }
};

// Blends n pixels from p. c holds the first pixel's channels in 16.16 fixed point and step the
// change per pixel; a Flat span ignores both and uses flatSrc.
template <BlendMode M, bool Flat>
inline void SpanSimd(const Lanes& L, uint32_t* p, int n, __m128i c, __m128i step, __m128i flatSrc) {
    // c and c2 are two neighbouring pixels, so each moves on by two steps per round.
    __m128i c2 = _mm_add_epi32(c, step);
    __m128i step2 = _mm_add_epi32(step, step);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        __m128i src;
        if constexpr (Flat) {
            src = flatSrc;
        } else {
            src = _mm_packs_epi32(_mm_srai_epi32(c, 16), _mm_srai_epi32(c2, 16));
            // Interpolated colour can fall slightly outside 0 to 255 at a span's ends; unclamped,
            // it would spoil the 16-bit products in Blend.
            src = _mm_min_epi16(_mm_max_epi16(src, L.zero), L.k255);
            c = _mm_add_epi32(c, step2);
            c2 = _mm_add_epi32(c2, step2);
        }
        __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), L.zero);
        __m128i out = L.Blend<M>(src, dst);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(out, out));
    }
    // An odd width leaves one pixel, and c already stands on it. It is loaded and stored as 4
    // bytes, since the 8-byte store of the loop would write past the span.
    if (i < n) {
        __m128i src;
        if constexpr (Flat) {
            src = flatSrc;
        } else {
            src = _mm_packs_epi32(_mm_srai_epi32(c, 16), _mm_srai_epi32(c, 16));
            src = _mm_min_epi16(_mm_max_epi16(src, L.zero), L.k255);
        }
        __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p[i])), L.zero);
        __m128i out = L.Blend<M>(src, dst);
        p[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    }
}
#endif

// Fills one triangle, row by row, inside clip. Clip is the only bounds check on dst, so it must
// already lie within the target. tex is read only when Textured, and Flat takes the colour of
// vertex a for the whole triangle.
template <BlendMode M, bool Textured, bool Flat>
void Raster(const SoftSurface& dst, const Vertex& a, const Vertex& b, const Vertex& c, const SoftSurface* tex,
            const IntRect& clip) {
    // Only these pointers are sorted by y, for walking the edges. The gradients below keep using
    // a, b and c in their given order.
    const Vertex* p[3] = {&a, &b, &c};
    if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
    if (p[2]->y < p[1]->y) std::swap(p[1], p[2]);
    if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
    const Vertex &t = *p[0], &m = *p[1], &btm = *p[2];

    int yStart = std::max(clip.y, CeilHalf(t.y));
    int yEnd = std::min(clip.y + clip.h, CeilHalf(btm.y));
    // Getting past this also proves that the top vertex is strictly above the bottom one, so
    // longSlope never divides by zero.
    if (yStart >= yEnd) return;

    float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Twice the signed area. Either winding is drawn, because the sign carries through inv into
    // the gradients; only near-zero areas are dropped, as they would blow up the division.
    if (std::fabs(area2) < 1e-8f) return;
    float inv = 1.0f / area2;
    float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    // Slopes of the plane through three corner values. With corners (0,0), (10,0), (0,10) and
    // values 0, 100, 0, area2 is 100, dx is 100 * 10 / 100 = 10 and dy is 0.
    auto grad = [&](float A0, float A1, float A2, float& dx, float& dy) {
        dx = ((A1 - A0) * e2y - (A2 - A0) * e1y) * inv;
        dy = ((A2 - A0) * e1x - (A1 - A0) * e2x) * inv;
    };
    // Colour planes in the target's byte order (b, g, r, a), as value = origin + dx * x + dy * y.
    const uint8_t ca[4] = {a.b, a.g, a.r, a.a}, cb[4] = {b.b, b.g, b.r, b.a}, cc[4] = {c.b, c.g, c.r, c.a};
    float org[4], dx[4] = {0, 0, 0, 0}, dy[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        if constexpr (!Flat) grad(ca[k], cb[k], cc[k], dx[k], dy[k]);
        // For Flat both slopes are still 0, so the origin is simply the colour of a.
        org[k] = ca[k] - dx[k] * a.x - dy[k] * a.y;
    }
    float uOrg = 0, uDx = 0, uDy = 0, vOrg = 0, vDx = 0, vDy = 0;
    if constexpr (Textured) {
        grad(a.u, b.u, c.u, uDx, uDy);
        grad(a.v, b.v, c.v, vDx, vDy);
        uOrg = a.u - uDx * a.x - uDy * a.y;
        vOrg = a.v - vDx * a.x - vDy * a.y;
    }

    // Edge slopes, each from its upper end so that shared edges give identical intersections.
    float longSlope = (btm.x - t.x) / (btm.y - t.y);
    // The 0 for a level edge is never used: with m level with t, no sampled row has py < m.y, and
    // with m level with btm every row has.
    float topSlope = m.y > t.y ? (m.x - t.x) / (m.y - t.y) : 0.0f;
    float botSlope = btm.y > m.y ? (btm.x - m.x) / (btm.y - m.y) : 0.0f;

    const int xClip0 = clip.x, xClip1 = clip.x + clip.w;
    const uint32_t fb = ca[0], fg = ca[1], fr = ca[2], fa = ca[3];
#if SOFT_RASTERIZER_SSE2
    const Lanes L;
    __m128 vOrgC = _mm_mul_ps(_mm_loadu_ps(org), _mm_set1_ps(65536.0f));
    __m128 vDxC = _mm_mul_ps(_mm_loadu_ps(dx), _mm_set1_ps(65536.0f));
    __m128 vDyC = _mm_mul_ps(_mm_loadu_ps(dy), _mm_set1_ps(65536.0f));
    __m128i stepC = _mm_cvtps_epi32(vDxC);
    __m128i flatSrc = _mm_set_epi16(fa, fr, fg, fb, fa, fr, fg, fb);
#endif
    for (int y = yStart; y < yEnd; ++y) {
        float py = y + 0.5f;
        float xl = t.x + (py - t.y) * longSlope;
        float xr = py < m.y ? t.x + (py - t.y) * topSlope : m.x + (py - m.y) * botSlope;
        // The middle vertex may lie on either side of the long edge.
        if (xl > xr) std::swap(xl, xr);
        int x0 = std::max(xClip0, CeilHalf(xl));
        int x1 = std::min(xClip1, CeilHalf(xr));
        int n = x1 - x0;
        if (n <= 0) continue;
        uint32_t* row = dst.pixels + static_cast<size_t>(y) * dst.pitch;
        float px = x0 + 0.5f;

        if constexpr (Flat && !Textured) {
            // A single colour that needs nothing from the target can be filled directly: all of
            // None, and Alpha at 255. Alpha at 0 changes nothing and skips the row.
            if constexpr (M == BlendMode::None) {
                std::fill(row + x0, row + x1, Pack(fa, fr, fg, fb));
                continue;
            }
            if constexpr (M == BlendMode::Alpha) {
                if (fa == 255) {
                    std::fill(row + x0, row + x1, Pack(fa, fr, fg, fb));
                    continue;
                }
                if (fa == 0) continue;
            }
        }
        if constexpr (!Textured) {
#if SOFT_RASTERIZER_SSE2
            __m128i cStart = _mm_setzero_si128();
            if constexpr (!Flat) {
                // Each row starts afresh from the colour plane at its first pixel centre, so
                // stepping errors do not build up from row to row.
                __m128 v = _mm_add_ps(
                    vOrgC, _mm_add_ps(_mm_mul_ps(vDxC, _mm_set1_ps(px)), _mm_mul_ps(vDyC, _mm_set1_ps(py))));
                cStart = _mm_cvtps_epi32(v);
            }
            SpanSimd<M, Flat>(L, row + x0, n, cStart, stepC, flatSrc);
            continue;
#endif
        }

        // Scalar path: textured spans, and everything on targets without SSE2.
        int32_t cv[4], cs[4];
        // 16.16 fixed point: full intensity 255 is 16711680, and the shift by 16 below recovers
        // it.
        for (int k = 0; k < 4; ++k) {
            cv[k] = static_cast<int32_t>((org[k] + dx[k] * px + dy[k] * py) * 65536.0f);
            cs[k] = static_cast<int32_t>(dx[k] * 65536.0f);
        }
        float u = 0, v = 0;
        if constexpr (Textured) {
            u = uOrg + uDx * px + uDy * py;
            v = vOrg + vDx * px + vDy * py;
        }
        for (int x = x0; x < x1; ++x) {
            uint32_t bl = static_cast<uint32_t>(std::clamp(cv[0] >> 16, 0, 255));
            uint32_t g = static_cast<uint32_t>(std::clamp(cv[1] >> 16, 0, 255));
            uint32_t r = static_cast<uint32_t>(std::clamp(cv[2] >> 16, 0, 255));
            uint32_t al = static_cast<uint32_t>(std::clamp(cv[3] >> 16, 0, 255));
            if constexpr (Textured) {
                uint32_t tr, tg, tb, ta;
                Sample(*tex, u, v, tr, tg, tb, ta);
                // Vertex colour tints the texel; 255 leaves it as it is.
                r = Div255(r * tr);
                g = Div255(g * tg);
                bl = Div255(bl * tb);
                al = Div255(al * ta);
                u += uDx;
                v += vDx;
            }
            Blend<M>(row[x], r, g, bl, al);
            if constexpr (!Flat) {
                cv[0] += cs[0];
                cv[1] += cs[1];
                cv[2] += cs[2];
                cv[3] += cs[3];
            }
        }
    }
}

using RasterFn = void (*)(const SoftSurface&, const Vertex&, const Vertex&, const Vertex&, const SoftSurface*,
                          const IntRect&);

// Settles texture and flatness once per command, leaving Raster's inner loops without those tests.
template <BlendMode M>
RasterFn Pick(bool textured, bool flat) {
    if (textured) return flat ? &Raster<M, true, true> : &Raster<M, true, false>;
    return flat ? &Raster<M, false, true> : &Raster<M, false, false>;
}

RasterFn Pick(BlendMode m, bool textured, bool flat) {
    switch (m) {
        case BlendMode::None:
            return Pick<BlendMode::None>(textured, flat);
        case BlendMode::Alpha:
            return Pick<BlendMode::Alpha>(textured, flat);
        case BlendMode::Additive:
            return Pick<BlendMode::Additive>(textured, flat);
        case BlendMode::Multiply:
            return Pick<BlendMode::Multiply>(textured, flat);
    }
    // Reached only by a value outside the four modes above, which is drawn as Alpha.
    return Pick<BlendMode::Alpha>(textured, flat);
}

// Compares exactly, alpha included, because a flat triangle is drawn from its first vertex alone.
inline bool SameColor(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Worker threads for the bands of a flush. The main thread takes bands too; workers sleep between flushes.
class SoftRasterizer::Pool {
public:
    // Threads start in the constructor body, after the default values of all members are set, so a
    // worker can read them at once.
    explicit Pool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~Pool() {
        {
            // Setting the flag under the mutex keeps a worker that has just tested its condition
            // from missing the wake-up.
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // Calls job(context, band) for every band in [0, count), spread over the workers and the caller.
    using Job = void (*)(void*, int);
    // Blocks until every worker has checked in, even those that found no band left. Hence context
    // may live on the caller's stack, and no worker can still be reading job_ or next_ when the
    // following call resets them. One call at a time.
    void Run(int count, Job job, void* context) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = job;
            context_ = context;
            count_ = count;
            next_.store(0);
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }
    int workers() const { return static_cast<int>(threads_.size()); }

private:
    void Work() {
        // fetch_add hands each band to one thread. Every thread leaves after one number too many,
        // so with 3 workers and 34 bands next_ ends at 38; the next Run resets it. The plain
        // fields are visible here because each worker took the mutex after they were written.
        for (int b = next_.fetch_add(1); b < count_; b = next_.fetch_add(1)) job_(context_, b);
    }
    void Run() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The generation number tells a new job from a spurious wake-up or one already
                // done.
                wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
            }
            Work();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (--busy_ == 0) done_.notify_one();
            }
        }
    }
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_ = nullptr;
    void* context_ = nullptr;
    std::atomic<int> next_{0};
    int count_ = 0;
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

SoftRasterizer::SoftRasterizer(int threads) {
    if (threads < 0) {
        threads = RenderSettings::rasterizerThreads();
        if (threads <= 0) {
            unsigned hw = std::thread::hardware_concurrency();
            // Applies when neither the argument nor the setting gives a count: 16 cores give 8, 4
            // give 3, and 1 or an unknown 0 gives 1.
            threads = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 8u));
        }
    }
    // The calling thread counts as one, so a count of 1 or 0 needs no pool.
    if (threads > 1) pool_ = std::make_unique<Pool>(threads - 1);
    vertices_.reserve(4096);
    tris_.reserve(4096);
}

// Defined here because unique_ptr needs the complete Pool to destroy it. Draws still queued are
// discarded, not drawn.
SoftRasterizer::~SoftRasterizer() = default;

int SoftRasterizer::threads() const {
    return pool_ ? pool_->workers() + 1 : 1;
}

void SoftRasterizer::Submit(const SoftSurface& target, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount, const SoftSurface* texture, BlendMode mode,
                            const IntRect& clipIn) {
    if (!target.pixels) return;
    if (target.pixels != target_.pixels) {
        Flush();
        target_ = target;
    }
    IntRect clip = clipIn;
    // Cuts the clip to the target, which Raster relies on. With x = -10 and w = 30 the result is x
    // = 0 and w = 20.
    int cx0 = std::max(0, clip.x), cy0 = std::max(0, clip.y);
    int cx1 = std::min(target.width, clip.x + clip.w), cy1 = std::min(target.height, clip.y + clip.h);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    clip = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    // An unusable texture is not an error: the triangles are drawn in plain vertex colour.
    bool textured = texture && texture->pixels && texture->width > 0 && texture->height > 0;

    Command cmd;
    cmd.texture = textured ? *texture : SoftSurface{};
    cmd.clip = clip;
    cmd.flatFn = Pick(mode, textured, true);
    cmd.smoothFn = Pick(mode, textured, false);
    uint32_t cmdIndex = static_cast<uint32_t>(commands_.size());
    commands_.push_back(cmd);

    const float cl = static_cast<float>(clip.x), cr = static_cast<float>(clip.x + clip.w);
    const float ct = static_cast<float>(clip.y), cb = static_cast<float>(clip.y + clip.h);
    // Indices are local to one call, so they are shifted by what is already queued: after 100
    // vertices, index 2 becomes 102.
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    int triangles = indices ? indexCount / 3 : vertexCount / 3;
    for (int i = 0; i < triangles; ++i) {
        int i0 = 3 * i, i1 = 3 * i + 1, i2 = 3 * i + 2;
        if (indices) {
            i0 = indices[i0];
            i1 = indices[i1];
            i2 = indices[i2];
            // As unsigned, a negative index turns into a huge one, so one comparison catches both
            // ends. Only the offending triangle is skipped.
            if (static_cast<unsigned>(i0) >= static_cast<unsigned>(vertexCount) ||
                static_cast<unsigned>(i1) >= static_cast<unsigned>(vertexCount) ||
                static_cast<unsigned>(i2) >= static_cast<unsigned>(vertexCount))
                continue;
        }
        const Vertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        // Reject triangles wholly outside the clip, and coordinates no pixel maths can take (NaN from a
        // degenerate projection, or far beyond the target).
        float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        if (!(maxX >= cl && minX <= cr && maxY >= ct && minY <= cb)) continue;
        if (!(minX > -1e7f && maxX < 1e7f && minY > -1e7f && maxY < 1e7f)) continue;
        // min and max pass NaN through unnoticed: test the coordinates themselves.
        if (!(std::isfinite(a.x + b.x + c.x) && std::isfinite(a.y + b.y + c.y))) continue;
        Tri t;
        t.v[0] = base + static_cast<uint32_t>(i0);
        t.v[1] = base + static_cast<uint32_t>(i1);
        t.v[2] = base + static_cast<uint32_t>(i2);
        t.cmd = cmdIndex;
        t.flat = SameColor(a, b) && SameColor(a, c);
        // A loose row range, used only to choose bands; the extra row on each side covers the
        // truncating cast. A span from 40.7 to 70.2 gives 39 to 71, hence bands 1 and 2. The clamp
        // keeps the values within int16_t.
        t.yMin = static_cast<int16_t>(std::clamp(static_cast<int>(minY) - 1, -1, 32000));
        t.yMax = static_cast<int16_t>(std::clamp(static_cast<int>(maxY) + 1, -1, 32000));
        tris_.push_back(t);
    }
    // Small batches on one thread would wait on the pool for nothing; big ones flush early to bound memory.
    if (tris_.size() > (1u << 20)) Flush();
}

void SoftRasterizer::Flush() {
    // Submissions whose triangles were all rejected still leave commands and vertices to drop. A
    // pending clear has to run even with no triangles.
    if (tris_.empty() && !clearPending_) {
        commands_.clear();
        vertices_.clear();
        target_ = {};
        return;
    }
    const SoftSurface dst = target_;
    // Bands of rows small enough to stay in a core's cache; each band draws every triangle touching it, in
    // submission order, so the result does not depend on the number of threads.
    const int bandHeight = 32;
    // Rounds up, so 1080 rows make 34 bands, the last with 24 rows.
    int bands = (dst.height + bandHeight - 1) / bandHeight;
    // The lists only grow, and clearing them keeps their memory for later flushes.
    if (bandLists_.size() < static_cast<size_t>(bands)) bandLists_.resize(bands);
    for (int b = 0; b < bands; ++b) bandLists_[b].clear();
    for (uint32_t i = 0; i < tris_.size(); ++i) {
        int b0 = std::max(0, tris_[i].yMin / bandHeight),
            b1 = std::min(bands - 1, tris_[i].yMax / bandHeight);
        for (int b = b0; b <= b1; ++b) bandLists_[b].push_back(i);
    }
    struct Context {
        SoftRasterizer* self;
        SoftSurface dst;
        int bandHeight;
        bool clear;
        uint32_t color;
        SoftSurface image;
    } ctx{this, dst, bandHeight, clearPending_, clearColor_, clearImage_};
    clearPending_ = false;
    clearImage_ = {};
    // Captures nothing so that it converts to the plain function pointer Pool takes; its state
    // comes through the Context.
    auto job = [](void* p, int band) {
        auto& c = *static_cast<Context*>(p);
        SoftRasterizer& r = *c.self;
        int y0 = band * c.bandHeight, y1 = std::min(c.dst.height, y0 + c.bandHeight);
        if (c.clear && c.image.pixels) {
            for (int y = y0; y < y1; ++y) {
                const uint32_t* from = c.image.pixels + static_cast<size_t>(y) * c.image.pitch;
                std::copy(from, from + c.dst.width, c.dst.pixels + static_cast<size_t>(y) * c.dst.pitch);
            }
        } else if (c.clear) {
            for (int y = y0; y < y1; ++y)
                std::fill(c.dst.pixels + static_cast<size_t>(y) * c.dst.pitch,
                          c.dst.pixels + static_cast<size_t>(y) * c.dst.pitch + c.dst.width, c.color);
        }
        for (uint32_t ti : r.bandLists_[band]) {
            const Tri& t = r.tris_[ti];
            const Command& cmd = r.commands_[t.cmd];
            // Narrows the clip to this band. For band 1, rows 32 to 63, a clip over rows 10 to 49
            // leaves 32 to 49.
            int cy0 = std::max(cmd.clip.y, y0), cy1 = std::min(cmd.clip.y + cmd.clip.h, y1);
            if (cy0 >= cy1) continue;
            IntRect clip{cmd.clip.x, cy0, cmd.clip.w, cy1 - cy0};
            Fn fn = t.flat ? cmd.flatFn : cmd.smoothFn;
            fn(c.dst, r.vertices_[t.v[0]], r.vertices_[t.v[1]], r.vertices_[t.v[2]],
               cmd.texture.pixels ? &cmd.texture : nullptr, clip);
        }
    };
    // Either path has finished every band on return, so ctx and the queues may go away afterwards.
    if (pool_ && (tris_.size() >= 64 || ctx.clear)) {
        pool_->Run(bands, job, &ctx);
    } else {
        for (int b = 0; b < bands; ++b) job(&ctx, b);
    }
    tris_.clear();
    commands_.clear();
    vertices_.clear();
    target_ = {};  // a later target may reuse the same memory
}

void SoftRasterizer::Clear(const SoftSurface& dst, uint32_t argb) {
    if (!dst.pixels) return;
    // Draws queued for another target must still reach it before this one takes its place.
    if (dst.pixels != target_.pixels) {
        Flush();
        target_ = dst;
    }
    // Whatever was queued for this target is about to be covered; the bands clear their own rows.
    tris_.clear();
    commands_.clear();
    vertices_.clear();
    clearPending_ = true;
    clearColor_ = argb;
    clearImage_ = {};
}

void SoftRasterizer::ClearTo(const SoftSurface& dst, const SoftSurface& image) {
    // On a size mismatch nothing happens at all: no clear, and the queued draws stay.
    if (!image.pixels || image.width != dst.width || image.height != dst.height) return;
    // Has to come before the assignment, since Clear resets clearImage_. The colour 0 goes unused
    // when the image is copied.
    Clear(dst, 0);
    clearImage_ = image;
}

}  // namespace engine
