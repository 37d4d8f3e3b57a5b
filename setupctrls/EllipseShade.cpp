#include "EllipseShade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
// The weight at squared radius d: 0.16 inside radius 0.77, a ring peaking at
// 0.875 with weight 1 and falling to 0 at the rim, -1 outside the ellipse.
inline float WeightAt(float d)
{
    if (d >= 1.0f)
        return -1.0f;
    return d < 0.5929f ? 0.16f : 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
}

// The blend factors of one pixel: the colour's share a, the photograph's
// share b, and whether the glow's white core replaces the photograph.
struct Factors {
    float a, b;
    bool white;
};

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
__attribute__((target("avx2"))) void ShadeLooksAvx2(const TLook* looks, int count, const TRingWeights& weights,
                                                    TColor color)
{
    const __m256d tint = _mm256_setr_pd(static_cast<double>((color >> 16) & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                                        static_cast<double>(color & 0xFF), 0.0);
    const __m256d white = _mm256_set1_pd(255.0), lowest = _mm256_setzero_pd();
    constexpr int kMaxLooks = 4;
    uint32_t* lines[kMaxLooks];
    for (int first = 0; first < count; first += kMaxLooks) {
        const int n = std::min(kMaxLooks, count - first);
        for (int y = 0; y < weights.Height; ++y) {
            for (int i = 0; i < n; ++i)
                lines[i] = reinterpret_cast<uint32_t*>(looks[first + i].Image->ScanLine(y));
            const float* row = weights.Weight.data() + static_cast<size_t>(y) * weights.Width;
            for (int x = weights.First[y]; x < weights.Last[y]; ++x) {
                // Every look starts from the same photograph: read and widen it once.
                const uint32_t pixel = lines[0][x];
                const __m256d photo = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(pixel))));
                for (int i = 0; i < n; ++i) {
                    const TLook& look = looks[first + i];
                    const Factors f = FactorsOf(row[x], look.Strength, look.Glow);
                    const __m256d base = f.white ? white : photo;
                    const __m256d a = _mm256_set1_pd(static_cast<double>(f.a));
                    const __m256d b = _mm256_set1_pd(static_cast<double>(f.b));
                    const __m256d sum = _mm256_min_pd(
                        _mm256_max_pd(_mm256_add_pd(_mm256_mul_pd(base, b), _mm256_mul_pd(tint, a)), lowest), white);
                    const __m128i ints = _mm256_cvtpd_epi32(sum);
                    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(ints, ints), ints);
                    lines[i][x] = (static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
                }
            }
        }
    }
}

// Eight columns of a row of weights at a time; each operation rounds to
// single precision exactly like its scalar twin. Returns the first column
// left for the scalar loop.
__attribute__((target("avx2"))) int RingRowAvx2(float* row, int W, float kx, float vv)
{
    const __m256 mkx = _mm256_set1_ps(kx), one = _mm256_set1_ps(1.0f), mvv = _mm256_set1_ps(vv);
    const __m256 inner = _mm256_set1_ps(0.5929f), innerWeight = _mm256_set1_ps(0.16f);
    const __m256 peak = _mm256_set1_ps(0.875f), eight = _mm256_set1_ps(8.0f), outside = _mm256_set1_ps(-1.0f);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int x = 0;
    for (; x + 8 <= W; x += 8) {
        const __m256 xs = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), step));
        const __m256 u = _mm256_sub_ps(_mm256_mul_ps(xs, mkx), one);
        const __m256 d = _mm256_add_ps(_mm256_mul_ps(u, u), mvv);
        const __m256 dist = _mm256_andnot_ps(sign, _mm256_sub_ps(_mm256_sqrt_ps(d), peak));
        const __m256 ring = _mm256_sub_ps(one, _mm256_mul_ps(eight, dist));
        __m256 w = _mm256_blendv_ps(ring, innerWeight, _mm256_cmp_ps(d, inner, _CMP_LT_OQ));
        w = _mm256_blendv_ps(w, outside, _mm256_cmp_ps(d, one, _CMP_GE_OQ));
        _mm256_storeu_ps(row + x, w);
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

TRingWeights RingWeights(int W, int H)
{
    TRingWeights r;
    r.Width = W;
    r.Height = H;
    r.Weight.assign(static_cast<size_t>(W) * H, -1.0f);
    r.First.assign(H, 0);
    r.Last.assign(H, 0);
    if (W < 2 || H < 2)
        return r;
    const float kx = 2.0f / static_cast<float>(W - 1);
    const float ky = 2.0f / static_cast<float>(H - 1);
    for (int y = 0; y < H; ++y) {
        const float v = static_cast<float>(y) * ky - 1.0f;
        const float vv = v * v;
        float* row = r.Weight.data() + static_cast<size_t>(y) * W;
        int x = 0;
#if defined(VX_SHADE_AVX2)
        if (HaveAvx2())
            x = RingRowAvx2(row, W, kx, vv);
#endif
        for (; x < W; ++x) {
            const float u = static_cast<float>(x) * kx - 1.0f;
            row[x] = WeightAt(u * u + vv);
        }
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

namespace {
void ShadeWithWeightsPlain(TBitmap& image, const TRingWeights& weights, TColor color, float strength, bool glow)
{
    const double tint[3] = {static_cast<double>((color >> 16) & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                            static_cast<double>(color & 0xFF)};
    for (int y = 0; y < weights.Height; ++y) {
        uint8_t* line = image.ScanLine(y);  // B, G, R, unused
        const float* row = weights.Weight.data() + static_cast<size_t>(y) * weights.Width;
        for (int x = 0; x < weights.Width; ++x) {
            if (row[x] < 0.0f)
                continue;
            const Factors f = FactorsOf(row[x], strength, glow);
            uint8_t* px = line + 4 * x;
            for (int c = 0; c < 3; ++c)
                px[c] = RoundChannel(f.white ? 255.0 : static_cast<double>(px[c]), tint[c], f);
        }
    }
}
}  // namespace

void ShadeLooks(const TLook* looks, int count, const TRingWeights& weights, TColor color, bool plain)
{
#if defined(VX_SHADE_AVX2)
    if (!plain && HaveAvx2()) {
        ShadeLooksAvx2(looks, count, weights, color);
        return;
    }
#endif
    for (int i = 0; i < count; ++i)
        ShadeWithWeightsPlain(*looks[i].Image, weights, color, looks[i].Strength, looks[i].Glow);
}

