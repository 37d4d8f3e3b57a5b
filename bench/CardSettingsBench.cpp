// The card-settings handlers end to end on the real main window: a user's
// action (text change, jumper click, list pick) runs the handler, which moves
// jumpers, lists and labels, each of which asks for its repaint.
//
// Argument 0: the repaints are only requested, as the handler leaves them.
// Argument 1: the event loop then delivers them, so the popup really paints.
#include "BoardHighlight.h"
#include "ComboBox.h"
#include "Edit.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// A main window with the popup of one feature open, as the pointer opens it.
std::unique_ptr<TMainForm> WindowWithPopup(const char* circle)
{
    auto form = std::make_unique<TMainForm>(nullptr);
    form->Field<TBoardHighlight>(circle)->Perform(CM_MOUSEENTER, 0, 0);
    QCoreApplication::processEvents();
    return form;
}

// Runs action once per iteration; odd and even iterations may differ so that
// every iteration really changes something.
void Run(benchmark::State& state, const char* circle, const std::function<void(TMainForm&, bool)>& action)
{
    std::unique_ptr<TMainForm> form = WindowWithPopup(circle);
    const bool paint = state.range(0) != 0;
    bool odd = false;
    for (auto _ : state) {
        action(*form, odd);
        odd = !odd;
        if (paint)
            QCoreApplication::processEvents();
    }
}

void BM_BaseAddressPasted(benchmark::State& state)
{
    // 310 and 2A0 differ in four jumpers and in the feedback line.
    // The paste itself, without the clipboard: the line edit puts the text
    // in place of the selection, as its paste key does.
    Run(state, "BaseHighlight", [](TMainForm& f, bool odd) {
        auto* line = f.BaseEdit->findChild<QLineEdit*>();
        line->selectAll();
        line->insert(odd ? QStringLiteral("2A0") : QStringLiteral("310"));
    });
}

void BM_BaseAddressKeyTyped(benchmark::State& state)
{
    // One key through the filter: "30" + "0" and back by backspace.
    Run(state, "BaseHighlight", [](TMainForm& f, bool odd) {
        if (f.BaseEdit->Text().isEmpty() || f.BaseEdit->Text().size() > 3)
            f.BaseEdit->SetText(QStringLiteral("30"));
        f.BaseEdit->TypeChar(odd ? U'\b' : U'0');
    });
}

void BM_BaseJumperClick(benchmark::State& state)
{
    Run(state, "BaseHighlight", [](TMainForm& f, bool) { f.BaseJumpers[0]->Click(); });
}

void BM_IRQListPick(benchmark::State& state)
{
    Run(state, "IRQBoardHighlight", [](TMainForm& f, bool odd) { f.IRQBox->PickItem(odd ? 3 : 7); });
}

void BM_IRQJumperClick(benchmark::State& state)
{
    // Alternately closes IRQ4 and opens it again.
    Run(state, "IRQBoardHighlight", [](TMainForm& f, bool) { f.Field<TTwoJumper>("IRQ4")->Click(); });
}

void BM_RangeSpanPick(benchmark::State& state)
{
    Run(state, "Range4Highlight", [](TMainForm& f, bool odd) { f.DACSpanABox->PickItem(odd ? 0 : 1); });
}

void BM_RangePolarityJumperClick(benchmark::State& state)
{
    Run(state, "Range4Highlight", [](TMainForm& f, bool) { f.DACPolarAJumper->Click(); });
}

void BM_PowerListPick(benchmark::State& state)
{
    Run(state, "PowerSelHighlight", [](TMainForm& f, bool odd) { f.PowerSelCombo->PickItem(odd ? 0 : 1); });
}

void BM_PowerJumperClick(benchmark::State& state)
{
    Run(state, "PowerSelHighlight", [](TMainForm& f, bool) { f.PowerSelJumper->Click(); });
}

BENCHMARK(BM_BaseAddressPasted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaseAddressKeyTyped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaseJumperClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IRQListPick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IRQJumperClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeSpanPick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangePolarityJumperClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerListPick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerJumperClick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
