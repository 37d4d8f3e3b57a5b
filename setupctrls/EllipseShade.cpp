#include "EllipseShade.h"
#include "EllipseShadePaths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
// The blend works in single precision, and every value it names (kx, ky, u,
// v, d, the root of d, w, a, b) is rounded once, from the exact result of the
// operations that form it. Rounding the pieces of a value as well (the
// product before the subtraction in u, each square before the sum in d)
// moves some pixels of a ring by one step.

// u = x·kx - 1: the product of an integer below 2^29 and a float is exact in
// double, and so is the difference with 1 (|u| <= 1 and its last bit is at
// least kx's), so the cast to float is the only rounding.
inline float UnitCoordinate(int x, float k)
{
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(k) - 1.0);
}

// d = u² + v², rounded to float once. The squares are exact in double; their
// sum may not be, and rounding an inexact double sum to float would round
// twice. So the sum is rounded to odd first: an inexact sum whose last bit is
// even is moved one step toward the true value. With 53 bits against float's
// 24, the float nearest to that is the float nearest to the true sum.
inline float SquaredRadius(float u, float v)
{
    const double p = static_cast<double>(u) * static_cast<double>(u);
    const double q = static_cast<double>(v) * static_cast<double>(v);
    const double s = p + q;
    const double t = s - p;
    const double err = (p - (s - t)) + (q - t);  // s + err is p + q exactly
    auto bits = std::bit_cast<uint64_t>(s);
    if (err != 0.0 && (bits & 1u) == 0)
        bits = err > 0.0 ? bits + 1 : bits - 1;  // s > 0 here, so one step of its bits is one step of its value
    return static_cast<float>(std::bit_cast<double>(bits));
}

// The inside ends at radius 0.77, d = 0.5929 exactly: no float equals it, and
// the float nearest to it lies below it, so the test is made in double.
constexpr double kInnerLimit = 0.5929;

// The weight at squared radius d: 0.16 inside radius 0.77, a ring peaking at
// 0.875 with weight 1 and falling to 0 at the rim, -1 outside the ellipse.
inline float WeightAt(float d)
{
    if (d >= 1.0f)
        return -1.0f;
    if (static_cast<double>(d) < kInnerLimit)
        return 0.16f;
    const float root = std::sqrt(d);  // the float root is correctly rounded
    return static_cast<float>(1.0 - 8.0 * std::fabs(static_cast<double>(root) - 0.875));
}

// The blend factors of one pixel: the colour's share a, the photograph's
// share b, and whether the glow's white core replaces the photograph.
struct Factors {
    float a, b;
    bool white;
};

// In float, w·2, 2 - w, w·strength and 1 - a are each the exact result
// rounded once, which is the rule.
inline Factors FactorsOf(float w, float strength, bool glow)
{
    bool white = false;
    if (glow) {
        w = 2.0f * w;
        if (w > 1.0f) {
            white = true;
            w = 2.0f - w;
        }
    }
    const float a = w * strength;
    return {a, 1.0f - a, white};
}

inline uint8_t RoundChannel(double base, double tint, const Factors& f)
{
    // Adding and taking away 1.5 * 2^52 rounds halves to even.
    double sum = std::clamp(base * static_cast<double>(f.b) + tint * static_cast<double>(f.a), 0.0, 255.0);
    sum = (sum + 6755399441055744.0) - 6755399441055744.0;
    return static_cast<uint8_t>(sum);
}
}  // namespace

#if defined(__x86_64__) || defined(__i386__)
#define VX_SHADE_AVX2 1
namespace {
// One pixel per step, its four channels (blue, green, red, unused) side by
// side in double precision. The conversion back rounds halves to even (the
// processor's default rounding); packing saturates to 0..255, and the pixel's
// top byte is kept. No fused multiply-add: each product is rounded on its own.
__attribute__((target("avx2"))) void ShadeLookAvx2(const TLook& look, const TRingWeights& weights, TColor color)
{
    const __m256d tint =
        _mm256_setr_pd(static_cast<double>((color >> 16) & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                       static_cast<double>(color & 0xFF), 0.0);
    const __m256d white = _mm256_set1_pd(255.0), lowest = _mm256_setzero_pd();
    for (int y = 0; y < weights.Height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(look.Image->ScanLine(y));
        const float* row = weights.Weight.data() + static_cast<size_t>(y) * weights.Width;
        for (int x = weights.First[y]; x < weights.Last[y]; ++x) {
            const uint32_t pixel = line[x];
            const Factors f = FactorsOf(row[x], look.Strength, look.Glow);
            const __m256d base =
                f.white ? white : _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(pixel))));
            const __m256d a = _mm256_set1_pd(static_cast<double>(f.a));
            const __m256d b = _mm256_set1_pd(static_cast<double>(f.b));
            const __m256d sum = _mm256_min_pd(
                _mm256_max_pd(_mm256_add_pd(_mm256_mul_pd(base, b), _mm256_mul_pd(tint, a)), lowest), white);
            const __m128i ints = _mm256_cvtpd_epi32(sum);
            const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(ints, ints), ints);
            line[x] = (static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
        }
    }
}

// Four columns of a row of weights at a time, following UnitCoordinate,
// SquaredRadius and WeightAt step by step. Returns the first column left for
// the scalar loop.
__attribute__((target("avx2"))) int RingRowAvx2(float* row, int W, float kx, float v)
{
    const __m256d mkx = _mm256_set1_pd(static_cast<double>(kx)), one = _mm256_set1_pd(1.0);
    const __m256d vv = _mm256_set1_pd(static_cast<double>(v) * static_cast<double>(v));
    const __m256d zero = _mm256_setzero_pd(), inner = _mm256_set1_pd(kInnerLimit);
    const __m256d step = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    const __m256i lowBit = _mm256_set1_epi64x(1), minusOne = _mm256_set1_epi64x(-1);
    const __m128 fone = _mm_set1_ps(1.0f), innerWeight = _mm_set1_ps(0.16f), peak = _mm_set1_ps(0.875f);
    const __m128 eight = _mm_set1_ps(8.0f), outside = _mm_set1_ps(-1.0f), sign = _mm_set1_ps(-0.0f);
    int x = 0;
    for (; x + 4 <= W; x += 4) {
        const __m256d xs = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), step);
        const __m256d u = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_sub_pd(_mm256_mul_pd(xs, mkx), one)));
        const __m256d p = _mm256_mul_pd(u, u);
        const __m256d s = _mm256_add_pd(p, vv);
        const __m256d t = _mm256_sub_pd(s, p);
        const __m256d err = _mm256_add_pd(_mm256_sub_pd(p, _mm256_sub_pd(s, t)), _mm256_sub_pd(vv, t));
        // Round to odd: an inexact sum with an even last bit steps toward the true value.
        __m256i bits = _mm256_castpd_si256(s);
        const __m256i inexact = _mm256_castpd_si256(_mm256_cmp_pd(err, zero, _CMP_NEQ_OQ));
        const __m256i even = _mm256_cmpeq_epi64(_mm256_and_si256(bits, lowBit), _mm256_setzero_si256());
        const __m256i up = _mm256_castpd_si256(_mm256_cmp_pd(err, zero, _CMP_GT_OQ));
        const __m256i delta = _mm256_blendv_epi8(minusOne, lowBit, up);
        bits = _mm256_add_epi64(bits, _mm256_and_si256(delta, _mm256_and_si256(inexact, even)));
        const __m128 d = _mm256_cvtpd_ps(_mm256_castsi256_pd(bits));
        // The inner test in double, as WeightAt makes it. Narrowing the mask
        // keeps each lane's sign bit, which is all that blendv reads.
        const __m128 isInner = _mm256_cvtpd_ps(_mm256_cmp_pd(_mm256_cvtps_pd(d), inner, _CMP_LT_OQ));
        // The root's distance from the peak, eight times it and 1 minus that
        // are exact in float, as they are in WeightAt's double.
        const __m128 dist = _mm_andnot_ps(sign, _mm_sub_ps(_mm_sqrt_ps(d), peak));
        const __m128 ring = _mm_sub_ps(fone, _mm_mul_ps(eight, dist));
        __m128 w = _mm_blendv_ps(ring, innerWeight, isInner);
        w = _mm_blendv_ps(w, outside, _mm_cmpge_ps(d, fone));
        _mm_storeu_ps(row + x, w);
    }
    return x;
}

bool HaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
}  // namespace
#endif

namespace {
// The weights of every row, each row's columns from the vector step (if any)
// and the rest one by one.
template <typename VectorRow>
TRingWeights MakeRingWeights(int W, int H, VectorRow vectorRow)
{
    TRingWeights r;
    r.Width = W;
    r.Height = H;
    r.Weight.assign(static_cast<size_t>(W) * H, -1.0f);
    r.First.assign(H, 0);
    r.Last.assign(H, 0);
    if (W < 2 || H < 2)
        return r;
    const float kx = 2.0f / static_cast<float>(W - 1);  // a float quotient is the exact one rounded once
    const float ky = 2.0f / static_cast<float>(H - 1);
    for (int y = 0; y < H; ++y) {
        const float v = UnitCoordinate(y, ky);
        float* row = r.Weight.data() + static_cast<size_t>(y) * W;
        int x = vectorRow(row, W, kx, v);
        for (; x < W; ++x)
            row[x] = WeightAt(SquaredRadius(UnitCoordinate(x, kx), v));
        // u grows with x, so the inside of a row is one run of columns.
        int first = 0, last = W;
        while (first < W && row[first] < 0.0f)
            ++first;
        while (last > first && row[last - 1] < 0.0f)
            --last;
        r.First[y] = first;
        r.Last[y] = std::max(first, last);
    }
    return r;
}

TRingWeights RingWeightsPlain(int W, int H)
{
    return MakeRingWeights(W, H, [](float*, int, float, float) { return 0; });
}

void ShadeLookPlain(const TLook& look, const TRingWeights& weights, TColor color)
{
    const double tint[3] = {static_cast<double>((color >> 16) & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                            static_cast<double>(color & 0xFF)};
    for (int y = 0; y < weights.Height; ++y) {
        uint8_t* line = look.Image->ScanLine(y);  // B, G, R, unused
        const float* row = weights.Weight.data() + static_cast<size_t>(y) * weights.Width;
        for (int x = 0; x < weights.Width; ++x) {
            if (row[x] < 0.0f)
                continue;
            const Factors f = FactorsOf(row[x], look.Strength, look.Glow);
            uint8_t* px = line + 4 * x;
            for (int c = 0; c < 3; ++c)
                px[c] = RoundChannel(f.white ? 255.0 : static_cast<double>(px[c]), tint[c], f);
        }
    }
}

#if defined(VX_SHADE_AVX2)
TRingWeights RingWeightsVector(int W, int H) { return MakeRingWeights(W, H, RingRowAvx2); }
#endif
}  // namespace

const TShadePath& PlainShadePath()
{
    static const TShadePath path{RingWeightsPlain, ShadeLookPlain};
    return path;
}

const TShadePath* VectorShadePath()
{
#if defined(VX_SHADE_AVX2)
    static const TShadePath path{RingWeightsVector, ShadeLookAvx2};
    if (HaveAvx2())
        return &path;
#endif
    return nullptr;
}

TRingWeights RingWeights(int W, int H)
{
    const TShadePath* vector = VectorShadePath();
    return (vector ? *vector : PlainShadePath()).Weights(W, H);
}

void ShadeLook(const TLook& look, const TRingWeights& weights, TColor color)
{
    const TShadePath* vector = VectorShadePath();
    (vector ? *vector : PlainShadePath()).Shade(look, weights, color);
}
