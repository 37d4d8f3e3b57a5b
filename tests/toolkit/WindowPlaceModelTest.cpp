// The window rule (TWindowPlace) against a simulated window manager: frames
// told early (the answer before mapping), late (after the exposure), twice,
// changed while shown, as nothing or 0,0,0,0 on withdraw, geometry reported
// while hidden, monitors that shrink, gain a panel, vanish and come back, in
// every order with the user's moves and resizes, hiding and showing. The simulation drives the place exactly as the window does
// (TFramedWindow) and checks after every step what the rule promises, from
// its own record of what the user and the layout asked for.
#include "FormGeometry.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {
// How a window manager treats the program's windows.
struct TWmProfile {
    const char* name;
    TFrameMargins frame;  // the frame it gives
    TFrameMargins otherFrame;  // the frame it gives instead after a change (a new theme)
    bool answers;  // tells the frame when asked before the first mapping
    bool zeroOnWithdraw;  // sets 0,0,0,0 when the window is withdrawn
    bool deletesOnWithdraw;  // deletes the property then
    bool withdrawsToCorner;  // puts the withdrawn window's own area where its frame stood
};
const TWmProfile kProfiles[] = {
    {"openbox", {1, 22, 1, 4}, {2, 24, 2, 2}, true, true, false, false},
    {"KWin", {0, 41, 0, 0}, {4, 30, 4, 4}, false, false, true, false},
    {"mutter", {0, 35, 0, 0}, {0, 37, 0, 0}, true, false, false, true},
    {"xfwm4", {4, 26, 4, 4}, {1, 20, 1, 1}, false, false, false, false},
    {"metacity", {4, 39, 4, 4}, {0, 35, 0, 0}, false, false, false, true},
};

enum class TKind { Popup, Help, Main };
const char* KindName(TKind k) { return k == TKind::Popup ? "popup" : k == TKind::Help ? "help window" : "main window"; }

constexpr TSize kPopupMin{194, 122};
const TRect kScreen = Bounds(0, 0, 1280, 1024);
// The main window the help window centres on.
const TRect kMainRect = Bounds(0, 0, 1280, 1024);

TSize Max(TSize a, TSize b) { return {std::max(a.Width, b.Width), std::max(a.Height, b.Height)}; }
TSize Plus(TSize a, TSize b) { return {a.Width + b.Width, a.Height + b.Height}; }
TSize SizeOf(const TRect& r) { return {r.Width(), r.Height()}; }
TPoint TopLeft(const TRect& r) { return {r.Left, r.Top}; }

std::string Text(const TRect& r)
{
    std::ostringstream s;
    s << r.Width() << "x" << r.Height() << "+" << r.Left << "+" << r.Top;
    return s.str();
}

// One window of the program under one window manager, and the record of what
// the layout and the user asked of it.
class TSimulation {
public:
    TSimulation(TKind kind, const TWmProfile& wm, std::mt19937& rng) : kind_(kind), wm_(wm), rng_(rng)
    {
        real_ = wm.frame;
        // What the program knows of frames before this window is framed: none
        // yet, a maximized window's, or a window's of its kind.
        const TFrameMargins guesses[] = {{}, {0, 0, 0, 0}, {5, 42, 5, 5}, wm.frame};
        place_.GuessFrame(guesses[Pick(4)]);
        switch (kind) {
        case TKind::Popup:
            // Client sizes from the layout, one where the smallest outer size
            // binds; wanted near the screen's right edge, so keeping it
            // inside the work area counts.
            layout_ = Pick(2) ? TSize{193, 262} : TSize{150, 70};
            place_.SetInnerSize(layout_);
            place_.SetMinimum(kPopupMin, true);
            wanted_ = {kScreen.Right - 100 - Pick(200), 300 + Pick(600)};
            place_.KeepOn(wanted_, kScreen);
            area_ = kScreen;
            break;
        case TKind::Help:
            layout_ = {488, 221};
            place_.SetInnerSize(layout_);
            break;
        case TKind::Main: place_.SetOuter(Bounds(200, 140, 879, 635)); break;
        }
    }

    // One step: an action of the program, the user or the window manager,
    // chosen among those that can happen now. Returns its name.
    std::string Step()
    {
        for (;;) {
            switch (Pick(10)) {
            case 0:
                if (shown_)
                    continue;
                ProgramShows();
                return "show";
            case 1:
                if (!shown_)
                    continue;
                ProgramHides();
                return "hide";
            case 2:
                if (!shown_ || mapped_)
                    continue;
                WmMaps();
                return "mapped";
            case 3:
                if (!pending_)
                    continue;
                Delivered();
                return "frame notification handled";
            case 4:
                if (!mapped_)
                    continue;
                WmTells(real_);  // again, or late
                return "frame told (again)";
            case 5:
                if (!mapped_)
                    continue;
                real_ = real_ == wm_.frame ? wm_.otherFrame : wm_.frame;
                WmTells(real_);
                sameAsHidden_ = false;
                keptInside_ = false;
                return "frame changed";
            case 6:
                if (!Settled())
                    continue;
                UserMoves();
                return "user moves";
            case 7:
                if (!Settled())
                    continue;
                UserResizes();
                return "user resizes";
            case 8:
                if (shown_ || !everMapped_)
                    continue;
                // What a window manager says of a window it has withdrawn.
                place_.Reported(Bounds(Pick(900), Pick(700), 100 + Pick(300), 100 + Pick(300)));
                return "geometry reported while hidden";
            case 9:
                // Once the frame is known and nothing is pending: the
                // window's place is then what the record says.
                if (!place_.FrameKnown() || (shown_ && !Settled()))
                    continue;
                return MonitorsChange();
            }
        }
    }

    // What the rule promises now; empty when all holds.
    std::string Broken() const
    {
        std::ostringstream why;
        const TSize least = place_.MinimumInner();
        const TSize wantLeast = ExpectedMinimum(place_.Frame());
        if (least != wantLeast)
            why << "minimum " << least.Width << "x" << least.Height << ", not " << wantLeast.Width << "x"
                << wantLeast.Height << "; ";
        if (place_.FrameKnown() && place_.Frame().IsNull())
            why << "took a withdrawn window's frame 0,0,0,0; ";
        if (!shown_ && everMapped_ && (place_.Outer() != hiddenAt_ || place_.Frame() != hiddenFrame_))
            why << "changed while hidden: " << Text(place_.Outer()) << ", hidden at " << Text(hiddenAt_) << "; ";
        if (Settled()) {
            if (place_.Frame() != real_)
                why << "frame " << place_.Frame().Top << ", not the window manager's " << real_.Top << "; ";
            const TRect inner = place_.Inner();
            if (wmInner_ != inner)
                why << "the window system has " << Text(wmInner_) << ", the window asks " << Text(inner) << "; ";
            const TSize want = ExpectedInner();
            if (SizeOf(inner) != want)
                why << "own area " << Text(inner) << ", not " << want.Width << "x" << want.Height << "; ";
            const TPoint at = ExpectedTopLeft();
            if (TopLeft(place_.Outer()) != at)
                why << "outer " << Text(place_.Outer()) << ", not at " << at.X << "," << at.Y << "; ";
            if (keptInside_ && !InsideAMonitor(place_.Outer()))
                why << "outer " << Text(place_.Outer()) << " lies inside no monitor's work area; ";
            if (sameAsHidden_ && place_.Outer() != hiddenAt_)
                why << "shown again at " << Text(place_.Outer()) << ", left at " << Text(hiddenAt_) << "; ";
        }
        return why.str();
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Mapped, and every frame the window manager told has been handled.
    bool Settled() const { return mapped_ && !pending_ && place_.FrameKnown(); }

    TSize ExpectedMinimum(const TFrameMargins& frame) const
    {
        if (kind_ != TKind::Popup)
            return {0, 0};
        return Max(InnerMinimum(kPopupMin, frame), layout_);
    }
    // With the window manager's frame, or the one the window has.
    TSize ExpectedInner() const { return ExpectedInner(real_); }
    TSize ExpectedInner(const TFrameMargins& frame) const
    {
        const TSize least = ExpectedMinimum(frame);
        if (user_)
            return Max(*user_, least);
        if (kind_ == TKind::Main)
            return {879 - frame.Extent().Width, 635 - frame.Extent().Height};
        return Max(layout_, least);
    }
    TPoint ExpectedTopLeft() const { return ExpectedTopLeft(real_); }
    TPoint ExpectedTopLeft(const TFrameMargins& frame) const
    {
        if (userAt_)
            return *userAt_;
        const TSize outer = Plus(ExpectedInner(frame), frame.Extent());
        switch (kind_) {
        case TKind::Popup: return TopLeft(KeepOnArea(wanted_, outer, area_));
        case TKind::Help: return centred_ ? TopLeft(CentredIn(outer, kMainRect)) : centredAt_;
        case TKind::Main: break;
        }
        return mainAt_;
    }

    // The window asks the window system for its own area; a mapped window
    // is put there and told so.
    void Ask()
    {
        if (!shown_)
            return;
        wmInner_ = place_.Inner();
        if (mapped_)
            place_.Reported(wmInner_);
    }

    // The window takes the frame the window manager's property says now.
    void ReadFrame()
    {
        if (!property_)
            return;
        const bool first = !place_.FrameKnown();
        if (!place_.FrameTold(*property_, kind_ == TKind::Help ? std::optional<TRect>(kMainRect) : std::nullopt))
            return;
        // A frame that changes the window's size may take it past the work
        // area it was kept inside (a popup keeping itself on its area aside).
        if (kind_ != TKind::Popup || userAt_)
            keptInside_ = false;
        // A centred window stays centred with its first frame; a frame that
        // changes later leaves its place where it is.
        if (kind_ == TKind::Help && !first && shown_ && !userAt_) {
            centred_ = false;
            centredAt_ = TopLeft(place_.Outer());
        }
        Ask();
    }

    void WmTells(const TFrameMargins& frame)
    {
        property_ = frame;
        ++pending_;
    }

    void ProgramShows()
    {
        const bool first = !everShown_;
        everShown_ = true;
        if (kind_ == TKind::Help) {
            // Centred on the main window at every showing.
            place_.MoveTo(TopLeft(CentredIn(SizeOf(place_.Outer()), kMainRect)));
            userAt_.reset();
            centred_ = true;
        }
        if (first && wm_.answers) {
            property_ = real_;  // the answer to the program's request, read at once
            ReadFrame();
        }
        shown_ = true;
        place_.Show();
        // Inside a monitor's work area, when the monitors changed while the
        // window was hidden.
        keptInside_ = keepPending_;
        if (keepPending_)
            KeepInside();
        keepPending_ = false;
        Ask();
        sameAsHidden_ = everMapped_ && real_ == hiddenFrame_ && kind_ != TKind::Help && !keptInside_;
    }

    void WmMaps()
    {
        mapped_ = true;
        everMapped_ = true;
        // The frame told as the window is framed, before the exposure or
        // after it; one that said 0,0,0,0 on withdraw says the real frame
        // before it maps the window again.
        const bool early = wm_.zeroOnWithdraw || Pick(2);
        if (early)
            property_ = real_;
        place_.Mapped();
        Ask();
        ReadFrame();  // what the window reads at its exposure
        if (early)
            ++pending_;  // and the notification of it, later
        else
            WmTells(real_);
    }

    void Delivered()
    {
        pending_ = 0;
        ReadFrame();
    }

    void ProgramHides()
    {
        shown_ = false;
        mapped_ = false;
        place_.Hide();
        hiddenAt_ = place_.Outer();
        hiddenFrame_ = place_.Frame();
        // What a window manager does to a window it withdraws (one it has
        // framed: it may have before the exposure).
        const bool framed = property_.has_value();
        if (wm_.zeroOnWithdraw && framed)
            WmTells({});
        if (wm_.deletesOnWithdraw && framed) {
            property_.reset();
            ++pending_;
        }
        if (wm_.withdrawsToCorner && framed)
            place_.Reported(Bounds(hiddenAt_.Left, hiddenAt_.Top, wmInner_.Width(), wmInner_.Height()));
        sameAsHidden_ = false;
    }

    // The desktops the monitors change between: the first monitor alone, at
    // 1280x1024 or shrunk to 1024x768, with a panel along its bottom, with a
    // second monitor to its right, and that second monitor alone.
    std::string MonitorsChange()
    {
        const TMonitor left{kScreen, kScreen, true};
        const TMonitor small{Bounds(0, 0, 1024, 768), Bounds(0, 0, 1024, 768), true};
        const TMonitor panelled{kScreen, Bounds(0, 0, 1280, 1024 - 60), true};
        const TMonitor right{Bounds(1280, 0, 1366, 768), Bounds(1280, 0, 1366, 740), false};
        const TMonitor rightAlone{right.Bounds, right.WorkArea, true};
        const std::vector<TMonitor> desktops[] = {{left}, {small}, {panelled}, {left, right}, {rightAlone}};
        const char* names[] = {"one monitor", "the monitor shrunk", "a panel at the bottom", "a second monitor",
                               "the first monitor gone"};
        const int d = Pick(5);
        monitors_ = desktops[d];
        keptInside_ = false;
        sameAsHidden_ = false;
        if (shown_) {
            KeepInside();
            keptInside_ = true;
            Ask();
        } else {
            keepPending_ = true;
        }
        return names[d];
    }

    bool InsideAMonitor(const TRect& r) const
    {
        bool fits = false;
        for (const TMonitor& m : monitors_) {
            if (LiesInside(r, m.WorkArea))
                return true;
            fits = fits || (r.Width() <= m.WorkArea.Width() && r.Height() <= m.WorkArea.Height());
        }
        return !fits;  // one larger than every work area lies inside none
    }

    // The window, kept inside a monitor's work area by the program, and the
    // record of its place with it: where it is, if it lies inside one, else
    // moved by the least distance onto the monitor holding most of it, or
    // the first (the main window's) when it is on none.
    void KeepInside()
    {
        // With the frame the window has: one changed while it was hidden
        // reaches it only once it is mapped again.
        const TFrameMargins& frame = place_.Frame();
        const TSize outer = Plus(ExpectedInner(frame), frame.Extent());
        const TPoint at = ExpectedTopLeft(frame);
        const TRect r = Bounds(at.X, at.Y, outer.Width, outer.Height);
        place_.KeepInsideMonitors(monitors_, monitors_[0].WorkArea);
        for (const TMonitor& m : monitors_)
            if (LiesInside(r, m.WorkArea)) {
                if (area_ != m.WorkArea && kind_ == TKind::Popup && !userAt_)
                    wanted_ = at;
                area_ = m.WorkArea;
                return;
            }
        const TMonitor* target = &monitors_[0];
        long long most = 0;
        for (const TMonitor& m : monitors_)
            if (const long long shared = SharedArea(r, m.Bounds); shared > most) {
                most = shared;
                target = &m;
            }
        const TPoint moved = TopLeft(MovedInside(r, target->WorkArea));
        area_ = target->WorkArea;
        if (userAt_)
            userAt_ = moved;
        else if (kind_ == TKind::Popup)
            wanted_ = moved;
        else if (kind_ == TKind::Help) {
            centred_ = false;
            centredAt_ = moved;
        } else
            mainAt_ = moved;
    }

    void UserMoves()
    {
        const TRect outer = place_.Outer();
        const TPoint to{Pick(kScreen.Width() - outer.Width() / 2), Pick(kScreen.Height() - 40)};
        wmInner_ = InnerRect(Bounds(to.X, to.Y, outer.Width(), outer.Height()), real_);
        userAt_ = to;
        place_.Reported(wmInner_);
        sameAsHidden_ = false;
        keptInside_ = false;
    }

    void UserResizes()
    {
        // From the minimum the window asks for up, the frame's top-left
        // staying; now and then below it, as a window manager that ignores
        // the minimum for a resize a pager asked for: the window then asks
        // for its minimum again.
        const TSize least = place_.MinimumInner();
        const bool below = Pick(4) == 0;
        const TSize to = below ? TSize{20 + Pick(100), 20 + Pick(60)}
                               : TSize{std::max(least.Width, 1) + Pick(250), std::max(least.Height, 1) + Pick(250)};
        // A resize that ends at the size the window has is none.
        if (Max(to, least) != SizeOf(wmInner_)) {
            user_ = Max(to, least);
            userAt_ = TopLeft(OuterRect(wmInner_, real_));
        }
        wmInner_ = Bounds(wmInner_.Left, wmInner_.Top, to.Width, to.Height);
        if (place_.Reported(wmInner_))
            Ask();
        sameAsHidden_ = false;
        keptInside_ = false;
    }

    TKind kind_;
    const TWmProfile& wm_;
    std::mt19937& rng_;
    TWindowPlace place_;
    TSize layout_;
    TPoint wanted_;
    TRect area_;  // the work area a popup keeps itself on
    TPoint mainAt_{200, 140};
    std::vector<TMonitor> monitors_{{kScreen, kScreen, true}};
    bool keepPending_ = false;  // the monitors changed while the window was hidden
    bool keptInside_ = false;  // kept inside a monitor's work area at the last change or showing

    // The window manager's side.
    TFrameMargins real_;
    std::optional<TFrameMargins> property_;
    int pending_ = 0;
    bool shown_ = false, mapped_ = false, everMapped_ = false, everShown_ = false;
    TRect wmInner_;

    // What the user asked for.
    std::optional<TSize> user_;
    std::optional<TPoint> userAt_;
    // The help window: centred at this showing, or left where a changed
    // frame found it.
    bool centred_ = true;
    TPoint centredAt_;
    // Where the window was when hidden, and whether this showing must bring
    // it back there (nothing changed meanwhile).
    TRect hiddenAt_;
    TFrameMargins hiddenFrame_;
    bool sameAsHidden_ = false;
};
}  // namespace

TEST(WindowPlaceModelTest, ThePlaceAndSizeGivenAreKeptWhateverTheWindowManagerTellsAndWhen)
{
    constexpr int kSequences = 3000, kSteps = 40;
    std::mt19937 rng(4800);
    int failures = 0;
    for (int n = 0; n < kSequences && failures < 5; ++n) {
        const TKind kind = static_cast<TKind>(n % 3);
        const TWmProfile& wm = kProfiles[(n / 3) % std::size(kProfiles)];
        TSimulation sim(kind, wm, rng);
        std::string steps;
        for (int i = 0; i < kSteps; ++i) {
            steps += sim.Step() + ", ";
            if (const std::string broken = sim.Broken(); !broken.empty()) {
                ADD_FAILURE() << "sequence " << n << ", " << KindName(kind) << " under " << wm.name << ": " << broken
                              << "\n  after: " << steps;
                ++failures;
                break;
            }
        }
    }
}
