// Figures for the board view: the looks of all fourteen circles, and a
// pointer entering a circle until its popup is built (or shown again) and
// painted.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "PopupForm.h"
#include "template.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
std::vector<TBoardHighlight*> Circles(TMainForm& form)
{
    std::vector<TBoardHighlight*> out;
    for (int i = 0; i < form.BoardImage1->ControlCount(); ++i)
        out.push_back(dynamic_cast<TBoardHighlight*>(form.BoardImage1->Controls(i)));
    return out;
}

void BM_BuildLooksOfAllCircles(benchmark::State& state)
{
    TMainForm form(nullptr);
    auto circles = Circles(form);
    for (auto _ : state)
        for (TBoardHighlight* c : circles) {
            c->BuildShades();
            // Each look is blended when first asked for: all three here.
            benchmark::DoNotOptimize(c->NormalImage().Width());
            benchmark::DoNotOptimize(c->MediumImage().Width());
            benchmark::DoNotOptimize(c->GlowImage().Width());
        }
}
BENCHMARK(BM_BuildLooksOfAllCircles)->Unit(benchmark::kMicrosecond);

void BM_PopupFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(nullptr);
        form->ShowWindow();
        auto* circle = form->Field<TBoardHighlight>("BaseHighlight");
        state.ResumeTiming();
        circle->Perform(CM_MOUSEENTER, 0, 0);
        circle->Popup()->repaint();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupFirstShow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PopupShownAgain(benchmark::State& state)
{
    TMainForm form(nullptr);
    form.ShowWindow();
    auto* circle = form.Field<TBoardHighlight>("BaseHighlight");
    circle->Perform(CM_MOUSEENTER, 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        circle->ClosePopup();
        state.ResumeTiming();
        circle->Perform(CM_MOUSEENTER, 0, 0);
        circle->Popup()->repaint();
    }
}
BENCHMARK(BM_PopupShownAgain)->Unit(benchmark::kMillisecond);
}  // namespace
