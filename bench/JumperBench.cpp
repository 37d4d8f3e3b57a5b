// One complete repaint of a jumper on its feature panel: background, drawing,
// turning, and the copy onto the surface the control paints on.
#include "RadioPanel.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

template <typename Jumper, typename Prepare>
void Repaint(benchmark::State& state, Prepare prepare)
{
    TRadioPanel panel(nullptr);
    auto* jumper = new Jumper(&panel);
    jumper->SetParent(&panel);
    prepare(*jumper);
    const auto orientation = static_cast<TOrientationType>(state.range(0));
    if (IsVertical(orientation))
        jumper->SetBounds(0, 0, jumper->Height(), jumper->Width());
    jumper->SetOrientation(orientation);
    QImage surface(jumper->Width(), jumper->Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Qt's own paint of the control, onto the surface.
        jumper->render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}

void BM_TwoJumperRepaint(benchmark::State& state)
{
    Repaint<TTwoJumper>(state, [](TTwoJumper& j) { j.SetClosed(false); });
}

void BM_ThreeJumperRepaint(benchmark::State& state)
{
    Repaint<TThreeJumper>(state, [](TThreeJumper& j) { j.SetJumperState(jsLeft); });
}

// Argument: the orientation (otUp, otDown, otLeft, otRight).
BENCHMARK(BM_TwoJumperRepaint)->DenseRange(otUp, otRight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeJumperRepaint)->DenseRange(otUp, otRight)->Unit(benchmark::kMicrosecond);

}  // namespace
