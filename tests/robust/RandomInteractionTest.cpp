// Random use of the real main window: a seeded stream of pointer moves,
// clicks, menu choices, list picks and typing. Beside the window runs a small
// model of the card settings and of the circles, popups and menu check marks,
// written from the rules alone (it calls nothing of the program's); after
// every single event the window must show what the model says. The stream
// depends on the seed alone (never on the window's state), so a seed
// reproduces a run exactly; an event whose target is not on screen at that
// moment does nothing, as for a user.
//
//   VX_RANDOM_SEED    the seed (default 20261215)
//   VX_RANDOM_EVENTS  how many events (default 3000; the long run takes 100000
//                     and then also holds the memory to its level after the
//                     first thousand events)
//   VX_RANDOM_TRACE   set: print the resident memory every 2000 events
//   VX_RANDOM_SHRINK_SECONDS  how long a failure may be cut down (default 300)
//
// The long run: ctest -C Long -R random_interaction_long, or the test binary
// with VX_RANDOM_EVENTS=100000 and --gtest_filter='RandomInteractionTest.*'.
//
// A failure prints the seed and the shortest list of events found that still
// breaks the rule, replayed each time on a fresh window.
#include "Application.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "HelpForm.h"
#include "Label.h"
#include "MainMenu.h"
#include "PointerPoll.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "SetupSupporter.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The events -------------------------------------------------------------

enum class Kind {
    Enter,  // a: circle
    Leave,  // a: circle, b: 1 into the group's popup, 0 elsewhere; c: spot
    LeavePopup,  // a: circle of the group, b: widget of the popup, c: 1 still inside
    ClickCircle,  // on the circle under the pointer
    ClickJumper,  // a: jumper
    PopupButton,  // a: circle of the group, b: 0 Previous, 1 Next, 2 Done
    Menu,  // a: group-menu entry
    PickItem,  // a: list, b: item
    TypeList,  // a: list, text: what is pasted over the whole of its edit field
    TypeChar,  // b: 1 select all first, text: the character
    Paste,  // b: 1 select all first, text: what is pasted
    HelpStart,
    ClosePopup,  // a: circle of the group
    Reopen,  // a: circle: the pointer enters and moves on into the popup
};

struct Event {
    Kind kind;
    int a = 0, b = 0, c = 0;
    uint64_t textSeed = 0;  // the text is drawn from this when the event runs
};

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Enter: return "enter";
    case Kind::Leave: return "leave";
    case Kind::LeavePopup: return "leave-popup";
    case Kind::ClickCircle: return "click-circle";
    case Kind::ClickJumper: return "click-jumper";
    case Kind::PopupButton: return "popup-button";
    case Kind::Menu: return "menu";
    case Kind::PickItem: return "pick-item";
    case Kind::TypeList: return "type-list";
    case Kind::TypeChar: return "type-char";
    case Kind::Paste: return "paste";
    case Kind::HelpStart: return "help-start";
    case Kind::ClosePopup: return "close-popup";
    case Kind::Reopen: return "reopen";
    }
    return "?";
}

// Any code point, surrogates and the planes beyond the first included.
char32_t AnyCodePoint(std::mt19937_64& r)
{
    switch (r() % 4) {
    case 0: return static_cast<char32_t>(r() % 0x80);
    case 1: return static_cast<char32_t>(r() % 0x100);
    case 2: return static_cast<char32_t>(r() % 0x10000);
    default: return static_cast<char32_t>(r() % 0x110000);
    }
}

char32_t HexDigit(std::mt19937_64& r) { return static_cast<char32_t>("0123456789ABCDEFabcdef"[r() % 22]); }

// A character to type: mostly what an address is made of, else anything.
char32_t CharText(uint64_t seed)
{
    std::mt19937_64 r(seed);
    switch (r() % 5) {
    case 0:
    case 1: return HexDigit(r);
    case 2: return 8;  // backspace
    default: return AnyCodePoint(r);
    }
}

// The key a keyboard sends with a character: backspace, and the digits and
// letters of ASCII, by their own keys; anything else comes as text alone, as
// from an input method.
int KeyOf(char32_t c)
{
    if (c == 8)
        return Qt::Key_Backspace;
    if (c < 0x80 && std::isalnum(static_cast<int>(c)))
        return std::toupper(static_cast<int>(c));
    return 0;
}

// Text to paste or type into a list: hexadecimal (sometimes too long or
// padded with zeros), random bytes decoded, or any code points; rarely up to
// 10 000 characters.
QString AnyText(uint64_t seed)
{
    std::mt19937_64 r(seed);
    const int length = r() % 50 == 0 ? static_cast<int>(r() % 10001) : static_cast<int>(r() % 12);
    QString out;
    switch (r() % 5) {
    case 0:
    case 1: {
        std::u32string s;
        if (r() % 4 == 0)
            s.append(r() % 12, U'0');
        for (int i = 0; i < length; ++i)
            s += HexDigit(r);
        return QString::fromStdU32String(s);
    }
    case 2: {
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(r() % 256);
        return r() % 2 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }
    case 3: {
        std::u32string s;
        for (int i = 0; i < length; ++i)
            s += AnyCodePoint(r);
        return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
    }
    default: return QString::number(r() % 16);  // names an interrupt, or is a short address
    }
}

// The next event of the stream. It depends on the generator alone.
Event NextEvent(std::mt19937_64& r, int circles, int jumpers, int entries, int lists)
{
    auto pick = [&](int n) { return static_cast<int>(r() % static_cast<uint64_t>(n)); };
    Event e{Kind::Enter};
    const int roll = pick(100);
    if (roll < 14) {
        e = {Kind::Enter, pick(circles)};
    } else if (roll < 28) {
        e = {Kind::Leave, pick(circles), pick(2), pick(1 << 20)};
    } else if (roll < 34) {
        e = {Kind::LeavePopup, pick(circles), pick(64), pick(4) == 0};
    } else if (roll < 40) {
        e = {Kind::ClickCircle, pick(circles)};
    } else if (roll < 52) {
        e = {Kind::ClickJumper, pick(jumpers)};
    } else if (roll < 58) {
        e = {Kind::PopupButton, pick(circles), pick(3)};
    } else if (roll < 63) {
        e = {Kind::Menu, pick(entries)};
    } else if (roll < 71) {
        e = {Kind::PickItem, pick(lists), pick(12)};
    } else if (roll < 74) {
        e = {Kind::TypeList, pick(lists)};
    } else if (roll < 84) {
        e = {Kind::TypeChar, 0, pick(6) == 0};
    } else if (roll < 90) {
        e = {Kind::Paste, 0, pick(2)};
    } else if (roll < 91) {
        e = {Kind::HelpStart};
    } else if (roll < 96) {
        e = {Kind::ClosePopup, pick(circles)};
    } else {
        e = {Kind::Reopen, pick(circles)};
    }
    e.textSeed = r();
    return e;
}

long StatusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Resident memory once the allocator has handed back the pages it holds free:
// memory the program has released is not the program's.
long SettledRssKiB()
{
    malloc_trim(0);
    return StatusKiB("VmRSS:");
}

// Qt loads a fallback font the first time a script is drawn and keeps every
// glyph it has laid out or drawn. Both are bounded by the installed fonts but
// come in lazily, so a random stream of text keeps adding to them long after
// its start. Before the long run takes its baseline, every code point of the
// populated planes is laid out and drawn once in each text field's font, so
// that what the run then measures is the program's own memory.
void WarmTextCaches()
{
    std::map<QString, QLineEdit*> fields;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            fields.emplace(edit->font().key(), edit);
    constexpr char32_t kChunk = 12;  // about what a field shows at once
    for (const auto& [key, field] : fields) {
        QLineEdit probe;
        probe.setFont(field->font());
        probe.resize(field->size());
        QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(field->devicePixelRatioF());
        for (char32_t first = 0; first < 0x30000; first += kChunk) {
            std::u32string text;
            for (char32_t c = std::max<char32_t>(first, 0x20); c < first + kChunk; ++c)
                if (c < 0xD800 || c > 0xDFFF)
                    text += c;
            probe.setText(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
            probe.render(&image);
        }
    }
}

uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    bool ok = false;
    const uint64_t v = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? v : fallback;
}

std::string Printable(const QString& text)
{
    std::string out;
    const std::u32string s = text.toStdU32String();
    for (size_t i = 0; i < s.size() && i < 60; ++i) {
        const char32_t c = s[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else
            out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 0, 16).toStdString();
    }
    if (s.size() > 60)
        out += "... (" + std::to_string(s.size()) + " characters)";
    return out;
}

// ---- The rules, stated on their own ------------------------------------------
//
// What the window must show, worked out from the rules of the card settings
// and of the circles, popups and group menus, table by table. Nothing here
// calls the program: the model is told what the user did, and for the few
// things the rules leave to the platform (what a paste or a typed list text
// leaves in a field) what the field holds afterwards.

enum class Panel { None, Base, IRQ, RangeA, RangeB, Power };
enum class Pair { Left, Right };  // where a three-pin jumper's shunt sits

// The link groups, in the order of their menu entries. A group's entry was
// added by its first circle in the layout, whose click handler it calls.
struct GroupRule {
    const char* title;
    bool settings;  // in the Settings menu, else in Options
    Panel panel;
    std::vector<const char*> circles;  // in the board's layout order
};
const std::vector<GroupRule>& Groups()
{
    static const std::vector<GroupRule> groups = {
        {"DAC Range",
         true,
         Panel::RangeA,
         {"Range4Highlight", "Range1Highlight", "Range2Highlight", "Range3Highlight", "Range5Highlight",
          "Range6Highlight"}},
        {"Base Address", true, Panel::Base, {"BaseHighlight"}},
        {"&IRQ Level", true, Panel::IRQ, {"IRQBoardHighlight"}},
        {"DAC Range (CH1 && CH2)", true, Panel::RangeB, {"BoardHighlight1", "BoardHighlight2"}},
        {"Power Source Select", true, Panel::Power, {"PowerSelHighlight"}},
        {"Analog Outputs", false, Panel::None, {"AOHighlight"}},
        {"Power Connector", false, Panel::None, {"PowerHighlight"}},
        {"Control and Status", false, Panel::None, {"ControlHighlight"}},
    };
    return groups;
}

// The range a group's label names.
QString RuleRangeText(bool bipolar, int span)
{
    return (bipolar ? QString(QChar(0x00B1)) : QStringLiteral("0-")) + QString::number(span) + QLatin1Char('V');
}

// An address as the field shows it: upper-case hexadecimal, no leading zeros.
QString RuleHex(uint32_t v)
{
    QString out;
    do {
        out.prepend(QLatin1Char("0123456789ABCDEF"[v % 16]));
        v /= 16;
    } while (v);
    return out;
}

// A field text as an address: one or more ASCII hexadecimal digits, at most
// eight of them after the leading zeros.
std::optional<uint32_t> RuleAddress(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    uint64_t v = 0;
    int significant = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int d = u >= '0' && u <= '9'   ? u - '0'
                      : u >= 'A' && u <= 'F' ? u - 'A' + 10
                      : u >= 'a' && u <= 'f' ? u - 'a' + 10
                                             : -1;
        if (d < 0)
            return std::nullopt;
        if (v == 0 && d == 0)
            continue;
        if (++significant > 8)
            return std::nullopt;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    return static_cast<uint32_t>(v);
}

// What a typed character becomes in the address field: digits and A-F as
// they are, a-f raised, backspace (8) kept; 0 for everything else.
char32_t RuleKey(char32_t c)
{
    if (c == 8 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
        return c;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 'A';
    return 0;
}

class Model {
public:
    struct Range {
        int span = -1, polar = -1;  // the lists' selected items
        Pair spanJumper = Pair::Left, polarJumper = Pair::Left;
        QString label = RuleRangeText(true, 5);
    };
    struct Group {
        int builder = -1;  // which of its circles built the popup
        bool shown = false, pinned = false, closeOnLeave = false, checked = false;
        std::vector<bool> hot;
    };

    Model()
    {
        for (size_t g = 0; g < Groups().size(); ++g) {
            groups_.push_back({});
            groups_.back().hot.assign(Groups()[g].circles.size(), false);
            for (size_t i = 0; i < Groups()[g].circles.size(); ++i)
                circleAt_[QString::fromLatin1(Groups()[g].circles[i])] = {static_cast<int>(g), static_cast<int>(i)};
        }
    }

    // ---- what the user did

    void Enter(const QString& circle) { Enter(circleAt_.at(circle), false); }
    // insidePopup: the pointer went into the group's popup.
    void Leave(const QString& circle, bool insidePopup) { Leave(circleAt_.at(circle), false, insidePopup); }
    // A click on a circle. A circle that went dark while the pointer rested
    // on it (its popup closed from the menu or the keyboard) lights and shows
    // its popup again before pinning it: a pinned popup is a shown one.
    void Click(const QString& circle)
    {
        const Where w = circleAt_.at(circle);
        if (!groups_[w.group].hot[w.member])
            Enter(w, false);
        Pin(w.group);
    }
    // The pointer leaves a shown popup or a control in it.
    void LeavePopup(int group, bool pointerInside)
    {
        if (groups_[group].shown && !pointerInside && groups_[group].closeOnLeave)
            Close(group);
    }
    void Close(int group)
    {
        Group& g = groups_[group];
        g.checked = false;
        g.closeOnLeave = false;
        std::fill(g.hot.begin(), g.hot.end(), false);
        g.shown = false;
    }
    // A group's menu entry chosen (from the menu, or by Previous and Next,
    // which are no menu items and so never close).
    void ChooseEntry(int group, bool fromMenu)
    {
        if (fromMenu && groups_[group].checked) {
            if (groups_[group].builder >= 0)
                Close(group);
            return;
        }
        const Where first{group, 0};
        Enter(first, false);
        Pin(group);
        Leave(first, false, false);  // pinned now: the popup stays
    }
    // Previous (-1) or Next (+1) in a shown popup: its group's menu, wrapping.
    void Step(int group, int direction)
    {
        std::vector<int> menu;
        for (size_t g = 0; g < Groups().size(); ++g)
            if (Groups()[g].settings == Groups()[group].settings)
                menu.push_back(static_cast<int>(g));
        const auto at = static_cast<int>(std::find(menu.begin(), menu.end(), group) - menu.begin());
        const int count = static_cast<int>(menu.size());
        const int target = menu[static_cast<size_t>((at + direction + count) % count)];
        Close(group);
        ChooseEntry(target, false);
    }
    void HelpStart()
    {
        Enter(QStringLiteral("BaseHighlight"));
        Click(QStringLiteral("BaseHighlight"));
        Leave(Where{GroupOf(Panel::Base), 0}, false, false);
    }

    // Card controls; each only while its panel's popup shows.
    void BaseJumperClicked(int bit)
    {
        jumperBits_ ^= 1u << bit;
        SetFieldText(RuleHex(jumperBits_));
    }
    // A character typed into the address field, the whole text selected first
    // or not. Says what the field must hold; nullopt where that is the line
    // edit's own business (backspace without a selection).
    std::optional<QString> TypeChar(char32_t c, bool selectAll) const
    {
        const char32_t k = RuleKey(c);
        if (k == 0)
            return field_;
        if (k == 8)
            return selectAll || field_.isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
        return (selectAll ? QString() : field_) + QChar(static_cast<char16_t>(k));
    }
    // The address field now holds text.
    void SetFieldText(const QString& text)
    {
        if (text == field_)
            return;  // writing the same text tells nobody
        field_ = text;
        const std::optional<uint32_t> v = RuleAddress(text);
        valid_ = v.has_value();
        if (!v)
            return;  // only the field's colour shows it
        const uint32_t settable = *v & 0x3E0;
        feedback_ = *v == settable ? QString() : QStringLiteral("Actual: ") + RuleHex(settable);
        jumperBits_ = settable;
    }
    // The focus came into a panel again from another control of its popup
    // (or from the platform activating the popup): a panel whose list holds
    // no choice shows its starting values; a choice made earlier stands.
    void PanelEntered(Panel p)
    {
        const bool unset = p == Panel::IRQ                            ? irq_ == -1
                           : p == Panel::Power                        ? power_ == -1
                           : p == Panel::RangeA || p == Panel::RangeB ? RangeOf(p).span == -1
                                                                      : false;
        if (unset)
            EnterPanel(p);
    }
    void IRQChosen(int index) { irq_ = index; }
    void IRQJumperClicked(int k)  // IRQ<k>, the jumper of list item k + 1
    {
        const bool closed = !(irq_ == k + 1);
        irq_ = closed ? k + 1 : 0;
    }
    void SpanChosen(Range& r, int index)
    {
        r.span = index;
        r.spanJumper = index == 0 ? Pair::Left : Pair::Right;
        r.label = RuleRangeText(r.polar != 0, index == 0 ? 5 : 10);
    }
    void PolarChosen(Range& r, int index)
    {
        r.polar = index;
        r.polarJumper = index == 0 ? Pair::Left : Pair::Right;
        r.label = RuleRangeText(index != 0, r.span == 0 ? 5 : 10);
    }
    void SpanJumperClicked(Range& r)
    {
        r.spanJumper = r.spanJumper == Pair::Left ? Pair::Right : Pair::Left;
        r.span = r.spanJumper == Pair::Left ? 0 : 1;
        r.label = RuleRangeText(r.polar != 0, r.span == 0 ? 5 : 10);
    }
    void PolarJumperClicked(Range& r)
    {
        r.polarJumper = r.polarJumper == Pair::Left ? Pair::Right : Pair::Left;
        r.polar = r.polarJumper == Pair::Left ? 0 : 1;
        r.label = RuleRangeText(r.polar != 0, r.span == 0 ? 5 : 10);
    }
    void PowerChosen(int index)
    {
        power_ = index;
        powerJumper_ = index == 0 ? Pair::Right : Pair::Left;
    }
    void PowerJumperClicked()
    {
        powerJumper_ = powerJumper_ == Pair::Left ? Pair::Right : Pair::Left;
        power_ = powerJumper_ == Pair::Right ? 0 : 1;
    }

    // ---- what the window must show

    const Group& GroupState(int g) const { return groups_[static_cast<size_t>(g)]; }
    bool Hot(const QString& circle) const
    {
        const Where w = circleAt_.at(circle);
        return groups_[w.group].hot[w.member];
    }
    int GroupOfCircle(const QString& circle) const { return circleAt_.at(circle).group; }
    int GroupOf(Panel p) const
    {
        for (size_t g = 0; g < Groups().size(); ++g)
            if (Groups()[g].panel == p)
                return static_cast<int>(g);
        return -1;
    }
    bool PanelShown(Panel p) const { return groups_[GroupOf(p)].shown; }
    const QString& Field() const { return field_; }
    bool FieldValid() const { return valid_; }
    const QString& Feedback() const { return feedback_; }
    bool BaseJumperClosed(int bit) const { return !(jumperBits_ >> bit & 1); }
    int IRQ() const { return irq_; }
    Range& RangeOf(Panel p) { return p == Panel::RangeA ? rangeA_ : rangeB_; }
    const Range& RangeOf(Panel p) const { return p == Panel::RangeA ? rangeA_ : rangeB_; }
    int Power() const { return power_; }
    Pair PowerJumper() const { return powerJumper_; }

private:
    struct Where {
        int group, member;
    };

    void Enter(Where w, bool forwarded)
    {
        Group& g = groups_[w.group];
        if (g.hot[w.member])
            return;
        g.hot[w.member] = true;
        ShowPopup(w);
        if (forwarded)
            return;
        for (int i = 0; i < static_cast<int>(g.hot.size()); ++i)
            if (i != w.member)
                Enter({w.group, i}, true);
    }
    void ShowPopup(Where w)
    {
        Group& g = groups_[w.group];
        if (g.builder == w.member) {
            if (!g.shown)
                g.pinned = false;
            g.shown = true;
        } else if (g.builder < 0) {
            g.builder = w.member;
            g.shown = true;
            g.pinned = false;
            EnterPanel(Groups()[w.group].panel);  // the new popup gives its panel the focus
        }  // else the circle that built it shows it
    }
    void Leave(Where w, bool forwarded, bool insidePopup)
    {
        Group& g = groups_[w.group];
        if (!g.hot[w.member])
            return;
        if (g.builder == w.member && !g.pinned) {
            if (insidePopup) {
                g.closeOnLeave = true;
                Pin(w.group);
            } else {
                Close(w.group);
            }
        }
        if (forwarded)
            return;
        for (int i = 0; i < static_cast<int>(g.hot.size()); ++i)
            if (i != w.member)
                Leave({w.group, i}, true, insidePopup);
    }
    void Pin(int group)
    {
        Group& g = groups_[group];
        if (g.builder < 0)
            return;
        g.pinned = true;
        g.checked = true;
    }
    // A panel's first entry puts its controls at their starting values.
    void EnterPanel(Panel p)
    {
        switch (p) {
        case Panel::IRQ: irq_ = 0; break;  // "None"
        case Panel::RangeA:
        case Panel::RangeB: {
            Range& r = RangeOf(p);
            r = {0, 1, Pair::Left, Pair::Right, RuleRangeText(true, 5)};  // the factory's +-5 V
            break;
        }
        case Panel::Power: PowerChosen(0); break;  // from the bus
        case Panel::Base:
        case Panel::None: break;
        }
    }

    std::vector<Group> groups_;
    std::map<QString, Where> circleAt_;
    // As the layout stores them: "300", jumpers for 0x300, no feedback.
    QString field_ = QStringLiteral("300");
    bool valid_ = true;
    QString feedback_;
    uint32_t jumperBits_ = 0x300;  // the open jumpers' address bits
    int irq_ = -1;
    Range rangeA_, rangeB_;
    int power_ = -1;
    Pair powerJumper_ = Pair::Left;
};

// ---- One window under test ------------------------------------------------

class Session {
public:
    Session()
    {
        Seam().screen = {1280, 1024};
        Seam().cursor = {-5000, -5000};
        form_ = std::make_unique<TMainForm>(nullptr);
        Application->SetMainForm(form_.get());  // as the program's entry makes it
        form_->ShowWindow();
        // The first paint prepares the circles and menus, the last circle last.
        if (!WaitUntil([this] { return form_->Field<TBoardHighlight>("PowerSelHighlight")->BoardMenu(); }))
            ADD_FAILURE() << "the main window was never painted";
        bool done = true;
        form_->SetSup->AppIdle(nullptr, done);  // the help window and the rest of the support
        Seam().errors.clear();

        for (int i = 0; i < form_->BoardImage1->ControlCount(); ++i)
            if (auto* h = dynamic_cast<TBoardHighlight*>(form_->BoardImage1->Controls(i)))
                circleNames_ << h->Name();
        circleNames_.sort();  // the board's child order changes as circles come to the front
        for (const QString& name : circleNames_)
            circles_.push_back(form_->Field<TBoardHighlight>(name.toLatin1().constData()));
        for (int i = 0; i < form_->ComponentCount(); ++i)
            if (auto* j = dynamic_cast<TJumperBase*>(form_->Components(i))) {
                jumperNames_ << j->Name();
                jumpers_.push_back(j);
            }
        for (int k = 0; k < 10; ++k)
            irqJumpers_[k] = form_->Field<TTwoJumper>(QStringLiteral("IRQ%1").arg(k).toLatin1().constData());
        TMenuItem* root = form_->MainMenu1->Items();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Caption() == QLatin1String("&Settings") ||
                root->Items(i)->Caption() == QLatin1String("&Options"))
                for (int k = 0; k < root->Items(i)->Count(); ++k)
                    entries_.push_back(root->Items(i)->Items(k));
        // What the menu bar shows of each entry: its action.
        auto* bar = form_->findChild<QMenuBar*>();
        for (TMenuItem* entry : entries_) {
            QAction* shown = nullptr;
            for (QAction* g : bar ? bar->actions() : QList<QAction*>())
                if (g->menu() && g->text() == entry->Parent()->Caption())
                    for (QAction* a : g->menu()->actions())
                        if (a->text() == entry->Caption())
                            shown = a;
            if (!shown)
                ADD_FAILURE() << "the menu bar does not show " << entry->Caption().toStdString();
            actions_.push_back(shown ? shown : new QAction(form_.get()));
        }
        // Each entry stands for the link group of circles with its title.
        for (TMenuItem* entry : entries_) {
            const bool settings = entry->Parent()->Caption() == QLatin1String("&Settings");
            TBoardHighlight* member = nullptr;
            for (TBoardHighlight* h : circles_)
                if (h->Title() == entry->Caption() && (h->HighlightType() == htSettings) == settings)
                    member = h;
            entryMembers_.push_back(member);
        }
        lists_ = {form_->IRQBox,      form_->DACSpanABox,  form_->DACPolarABox,
                  form_->DACSpanBBox, form_->DACPolarBBox, form_->PowerSelCombo};
        // The focus coming into a panel is the platform's doing, as the
        // user's actions are the user's: the model hears of it as it happens.
        for (auto [name, panel] :
             {std::pair{"IRQPanel", Panel::IRQ}, std::pair{"DACRangeAPanel", Panel::RangeA},
              std::pair{"DACRangeBPanel", Panel::RangeB}, std::pair{"PowerSelPanel", Panel::Power}}) {
            auto* p = form_->Field<TRadioPanel>(name);
            p->OnEnter = [this, panel = panel, handler = p->OnEnter](TObject* sender) {
                model_.PanelEntered(panel);
                handler(sender);
            };
        }
    }
    ~Session()
    {
        Application->SetMainForm(nullptr);
        form_.reset();
        ProcessEvents();
    }

    int Circles() const { return static_cast<int>(circleNames_.size()); }
    int Jumpers() const { return static_cast<int>(jumperNames_.size()); }
    int Entries() const { return static_cast<int>(entries_.size()); }
    int Lists() const { return static_cast<int>(lists_.size()); }

    void Apply(const Event& e);
    // The popups pinned to close on leave that the pointer is outside of.
    void PointerOutsidePopups();
    qsizetype FieldLength() const { return form_->BaseEdit->Text().size(); }
    // What is wrong with the window now; empty when every rule holds.
    std::string Check();

    std::string Describe(const Event& e) const;

private:
    TBoardHighlight* Circle(int i) const { return circles_[static_cast<size_t>(i)]; }
    // The shown popup of the circle's link group, or null.
    TPopupForm* ShownPopup(int circle) const
    {
        TPopupForm* p = GroupPopup(Circle(circle));
        return p && p->isVisible() ? p : nullptr;
    }
    static TBoardHighlight* PopupOwner(TBoardHighlight* h)
    {
        for (TBoardHighlight* c : h->LinkGroup())
            if (c->Popup())
                return c;
        return nullptr;
    }
    static TPopupForm* GroupPopup(TBoardHighlight* h)
    {
        TBoardHighlight* owner = PopupOwner(h);
        return owner ? owner->Popup() : nullptr;
    }

    std::unique_ptr<TMainForm> form_;
    QStringList circleNames_, jumperNames_;
    std::vector<TBoardHighlight*> circles_;
    std::vector<TJumperBase*> jumpers_;
    std::array<TTwoJumper*, 10> irqJumpers_{};
    std::vector<TBoardHighlight*> entryMembers_;
    std::vector<TMenuItem*> entries_;
    std::vector<QAction*> actions_;  // the entries as the menu bar shows them
    std::vector<TComboBox*> lists_;
    Model model_;
    // The circle the pointer rests on: entered and not left since. Only
    // that circle can be clicked; menu choices and typing by keyboard leave
    // the pointer where it is, everything else takes it elsewhere.
    int over_ = -1;
    std::string typedWrong_;  // what the last typed character left wrong
};

std::string Session::Describe(const Event& e) const
{
    std::ostringstream s;
    s << "(" << KindName(e.kind);
    switch (e.kind) {
    case Kind::ClickCircle:
        s << ", " << (over_ >= 0 ? circleNames_[over_].toStdString() : std::string("no circle under the pointer"));
        break;
    case Kind::Enter:
    case Kind::ClosePopup:
    case Kind::Reopen: s << ", " << circleNames_[e.a].toStdString(); break;
    case Kind::Leave: s << ", " << circleNames_[e.a].toStdString() << (e.b ? ", into its popup" : ", elsewhere"); break;
    case Kind::LeavePopup:
        s << ", " << circleNames_[e.a].toStdString() << ", widget " << e.b << (e.c ? ", pointer inside" : "");
        break;
    case Kind::ClickJumper: s << ", " << jumperNames_[e.a].toStdString(); break;
    case Kind::PopupButton:
        s << ", " << circleNames_[e.a].toStdString() << ", " << (e.b == 0 ? "Previous" : e.b == 1 ? "Next" : "Done");
        break;
    case Kind::Menu: s << ", \"" << entries_[e.a]->Caption().toStdString() << "\""; break;
    case Kind::PickItem: s << ", " << lists_[e.a]->Name().toStdString() << ", " << e.b; break;
    case Kind::TypeList:
        s << ", " << lists_[e.a]->Name().toStdString() << ", \"" << Printable(AnyText(e.textSeed)) << "\"";
        break;
    case Kind::TypeChar: {
        const char32_t c = CharText(e.textSeed);
        s << (e.b ? ", select all" : "") << ", \"" << Printable(QString::fromUcs4(&c, 1)) << "\"";
        break;
    }
    case Kind::Paste: s << (e.b ? ", select all" : "") << ", \"" << Printable(AnyText(e.textSeed)) << "\""; break;
    case Kind::HelpStart: break;
    }
    s << ")";
    return s.str();
}

void Session::Apply(const Event& e)
{
    if (e.kind != Kind::Menu && e.kind != Kind::TypeChar && e.kind != Kind::Paste && e.kind != Kind::ClickCircle)
        over_ = e.kind == Kind::Enter ? e.a : -1;
    // The group and its state in the model, for events aimed at a circle.
    const int group = e.kind == Kind::ClickCircle || e.kind == Kind::Menu || e.kind == Kind::TypeChar ||
                              e.kind == Kind::Paste || e.kind == Kind::PickItem || e.kind == Kind::TypeList ||
                              e.kind == Kind::ClickJumper || e.kind == Kind::HelpStart
                          ? -1
                          : model_.GroupOfCircle(circleNames_[e.a]);
    const bool shown = group >= 0 && model_.GroupState(group).shown;
    switch (e.kind) {
    case Kind::Enter:
        Circle(e.a)->Perform(CM_MOUSEENTER, 0, 0);
        model_.Enter(circleNames_[e.a]);
        break;
    case Kind::Leave: {
        TPopupForm* p = ShownPopup(e.a);
        if (e.b && p)
            Seam().cursor = {p->Left() + (e.c & 0x3FF) % std::max(1, p->Width()),
                             p->Top() + (e.c >> 10) % std::max(1, p->Height())};
        else
            Seam().cursor = {-5000, -5000};
        Circle(e.a)->Perform(CM_MOUSELEAVE, 0, 0);
        model_.Leave(circleNames_[e.a], e.b && shown);
        break;
    }
    case Kind::LeavePopup: {
        TPopupForm* p = ShownPopup(e.a);
        if (!p)
            break;
        QList<QWidget*> widgets = p->findChildren<QWidget*>();
        widgets.prepend(p);
        QWidget* w = widgets[e.b % widgets.size()];
        Seam().cursor = e.c ? TPoint{p->Left() + 1, p->Top() + 1} : TPoint{p->Left() + p->Width() + 5, p->Top()};
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
        model_.LeavePopup(group, e.c != 0);
        break;
    }
    case Kind::ClickCircle:
        if (over_ < 0)
            break;
        Circle(over_)->Click();
        model_.Click(circleNames_[over_]);
        break;
    case Kind::ClickJumper: {
        TJumperBase* j = jumpers_[static_cast<size_t>(e.a)];
        if (!j->Showing())
            break;
        j->Click();
        const QString& name = jumperNames_[e.a];
        const TMainForm& f = *form_;
        if (name.startsWith(QLatin1String("BaseJumper")))
            model_.BaseJumperClicked(name.mid(10).toInt());
        else if (name.startsWith(QLatin1String("IRQ")))
            model_.IRQJumperClicked(name.mid(3).toInt());
        else if (j == f.DACSpanAJumper || j == f.DACSpanBJumper)
            model_.SpanJumperClicked(model_.RangeOf(j == f.DACSpanAJumper ? Panel::RangeA : Panel::RangeB));
        else if (j == f.DACPolarAJumper || j == f.DACPolarBJumper)
            model_.PolarJumperClicked(model_.RangeOf(j == f.DACPolarAJumper ? Panel::RangeA : Panel::RangeB));
        else if (j == f.PowerSelJumper)
            model_.PowerJumperClicked();
        break;
    }
    case Kind::PopupButton: {
        TPopupForm* p = ShownPopup(e.a);
        if (!p)
            break;
        TButton* b = e.b == 0 ? PreviousButtonOf(p) : e.b == 1 ? NextButtonOf(p) : p->DoneButton();
        b->Click();
        if (e.b == 2)
            model_.Close(group);
        else
            model_.Step(group, e.b == 0 ? -1 : +1);
        break;
    }
    case Kind::Menu: {
        TMenuItem* entry = entries_[e.a];
        actions_[static_cast<size_t>(e.a)]->trigger();  // chosen in the menu
        for (size_t g = 0; g < Groups().size(); ++g)
            if (entry->Caption() == QLatin1String(Groups()[g].title) &&
                (entry->Parent()->Caption() == QLatin1String("&Settings")) == Groups()[g].settings)
                model_.ChooseEntry(static_cast<int>(g), true);
        break;
    }
    case Kind::PickItem: {
        TComboBox* l = lists_[e.a];
        if (!l->Showing() || l->Items().size() == 0)
            break;
        const int item = e.b % static_cast<int>(l->Items().size());
        l->PickItem(item);
        const TMainForm& f = *form_;
        if (l == f.IRQBox)
            model_.IRQChosen(item);
        else if (l == f.DACSpanABox || l == f.DACSpanBBox)
            model_.SpanChosen(model_.RangeOf(l == f.DACSpanABox ? Panel::RangeA : Panel::RangeB), item);
        else if (l == f.DACPolarABox || l == f.DACPolarBBox)
            model_.PolarChosen(model_.RangeOf(l == f.DACPolarABox ? Panel::RangeA : Panel::RangeB), item);
        else if (l == f.PowerSelCombo)
            model_.PowerChosen(item);
        break;
    }
    case Kind::TypeList: {
        if (!lists_[e.a]->Showing())
            break;
        auto* field = lists_[e.a]->findChild<QLineEdit*>();
        if (!field)
            break;  // a list without an edit field takes no text
        field->selectAll();
        PasteInto(field, AnyText(e.textSeed));
        // Only the interrupt list takes typing. Which item typed text selects
        // is the list's own business; the jumpers follow whatever it selects.
        if (lists_[e.a] == form_->IRQBox)
            model_.IRQChosen(form_->IRQBox->ItemIndex());
        break;
    }
    case Kind::TypeChar:
    case Kind::Paste: {
        TEdit* edit = form_->BaseEdit;
        if (!edit->Showing())
            break;
        auto* line = edit->findChild<QLineEdit*>();
        if (e.b)
            line->selectAll();
        std::optional<QString> typed;
        const char32_t c = CharText(e.textSeed);
        if (e.kind == Kind::TypeChar) {
            // A character typed over a selection replaces it; the filter
            // may have turned down the one before and left its selection.
            if (line->selectedText() == line->text() || !line->hasSelectedText())
                typed = model_.TypeChar(c, line->hasSelectedText());
            QKeyEvent press(QEvent::KeyPress, KeyOf(c), Qt::NoModifier, QString::fromUcs4(&c, 1));
            QCoreApplication::sendEvent(line, &press);
        } else {
            PasteInto(line, AnyText(e.textSeed));
        }
        // What a paste or a backspace leaves in the field is the line edit's
        // business; a typed character must be exactly what the filter lets in.
        if (typed && edit->Text() != *typed)
            typedWrong_ = "typing \"" + Printable(QString::fromUcs4(&c, 1)) + "\" left \"" + Printable(edit->Text()) +
                          "\" in the field, not \"" + Printable(*typed) + "\"";
        model_.SetFieldText(typed.value_or(edit->Text()));
        break;
    }
    case Kind::HelpStart:
        if (THelpForm* help = form_->SetSup->HelpForm()) {
            help->StartButtonClick(help->StartButton);
            model_.HelpStart();
        }
        break;
    case Kind::ClosePopup:
        if (TPopupForm* p = ShownPopup(e.a)) {
            p->Close();
            model_.Close(group);
        }
        break;
    case Kind::Reopen: {
        TBoardHighlight* h = Circle(e.a);
        Seam().cursor = {-5000, -5000};
        h->Perform(CM_MOUSEENTER, 0, 0);
        model_.Enter(circleNames_[e.a]);
        const bool reopened = model_.GroupState(group).shown;
        if (TPopupForm* p = ShownPopup(e.a))
            Seam().cursor = {p->Left() + 3, p->Top() + 3};
        h->Perform(CM_MOUSELEAVE, 0, 0);
        model_.Leave(circleNames_[e.a], reopened);
        break;
    }
    }
    PointerOutsidePopups();
}

void Session::PointerOutsidePopups()
{
    // A popup pinned to close on leave closes once the pointer is outside it,
    // whether or not a leave was told: it asks where the pointer is every so
    // often. Where a popup stands is the window's; the rule is the model's.
    for (int c = 0; c < Circles(); ++c) {
        const int group = model_.GroupOfCircle(circleNames_[c]);
        TPopupForm* p = ShownPopup(c);
        if (!p || !model_.GroupState(group).shown || !model_.GroupState(group).closeOnLeave)
            continue;
        if (Bounds(p->Left(), p->Top(), p->Width(), p->Height()).Contains(Seam().cursor))
            continue;
        model_.Close(group);
        WaitUntil([p] { return !p->isVisible(); }, 20 * TPointerPoll::kPollMs);
    }
}

std::string Session::Check()
{
    std::ostringstream err;
    const TMainForm& f = *form_;
    const Model& m = model_;

    if (!Seam().errors.isEmpty())
        err << "error report: " << Seam().errors.join(QLatin1String(" | ")).toStdString() << "\n";
    if (!typedWrong_.empty())
        err << typedWrong_ << "\n";
    typedWrong_.clear();

    // (1) The circles, popups and check marks.
    for (size_t i = 0; i < circles_.size(); ++i)
        if (circles_[i]->Hot() != m.Hot(circleNames_[i]))
            err << circleNames_[i].toStdString() << " is " << (circles_[i]->Hot() ? "lit" : "dark") << ", should be "
                << (m.Hot(circleNames_[i]) ? "lit" : "dark") << "\n";
    for (size_t g = 0; g < Groups().size(); ++g) {
        const Model::Group& want = m.GroupState(static_cast<int>(g));
        const char* title = Groups()[g].title;
        for (size_t i = 0; i < Groups()[g].circles.size(); ++i) {
            const TBoardHighlight* h = form_->Field<TBoardHighlight>(Groups()[g].circles[i]);
            const bool builds = want.builder == static_cast<int>(i);
            if ((h->Popup() != nullptr) != builds)
                err << Groups()[g].circles[i] << (builds ? " should hold" : " holds") << " the popup of \"" << title
                    << "\"\n";
            if (!builds || !h->Popup())
                continue;
            if (h->Popup()->isVisible() != want.shown)
                err << "the popup of \"" << title << "\" is " << (want.shown ? "hidden" : "shown") << "\n";
            else if (want.shown && h->Pinned() != want.pinned)
                err << "the popup of \"" << title << "\" is " << (want.pinned ? "not pinned" : "pinned") << "\n";
        }
    }
    for (size_t i = 0; i < entries_.size(); ++i)
        for (size_t g = 0; g < Groups().size(); ++g)
            if (entries_[i]->Caption() == QLatin1String(Groups()[g].title) &&
                (entries_[i]->Parent()->Caption() == QLatin1String("&Settings")) == Groups()[g].settings &&
                (actions_[i]->isChecked() != m.GroupState(static_cast<int>(g)).checked ||
                 entries_[i]->Checked() != m.GroupState(static_cast<int>(g)).checked))
                err << "menu entry \"" << Groups()[g].title << "\" shows " << (actions_[i]->isChecked() ? "a" : "no")
                    << " check mark\n";

    // (2) The base address: the field, its look, the feedback and the jumpers.
    if (f.BaseEdit->Text() != m.Field())
        err << "address field \"" << Printable(f.BaseEdit->Text()) << "\", should be \"" << Printable(m.Field())
            << "\"\n";
    const bool looksValid = !f.BaseEdit->ParentColor() && f.BaseEdit->Color() == clWindow;
    if (looksValid != m.FieldValid() || f.BaseEdit->ParentColor() == m.FieldValid())
        err << "address field looks " << (looksValid ? "valid" : "invalid") << " with \""
            << Printable(f.BaseEdit->Text()) << "\"\n";
    if (f.BaseLabelFeedback->Caption() != m.Feedback())
        err << "feedback \"" << Printable(f.BaseLabelFeedback->Caption()) << "\", should be \""
            << Printable(m.Feedback()) << "\"\n";
    for (int n = 5; n <= 9; ++n)
        if (f.BaseJumpers[n - 5]->Closed() != m.BaseJumperClosed(n))
            err << "BaseJumper" << n << " is " << (f.BaseJumpers[n - 5]->Closed() ? "closed" : "open") << "\n";

    // (3) The interrupt: the list's item and exactly its jumper.
    if (f.IRQBox->ItemIndex() != m.IRQ())
        err << "IRQBox at " << f.IRQBox->ItemIndex() << ", should be at " << m.IRQ() << "\n";
    for (int k = 0; k < 10; ++k)
        if (irqJumpers_[k]->Closed() != (m.IRQ() == k + 1))
            err << "IRQ" << k << " is " << (irqJumpers_[k]->Closed() ? "closed" : "open") << " for item " << m.IRQ()
                << "\n";

    // (4) The two output ranges and the power source.
    struct RangeControls {
        Panel panel;
        TComboBox *span, *polar;
        TThreeJumper *spanJumper, *polarJumper;
        TLabel* label;
    };
    auto pairOf = [](const TThreeJumper* j) {
        return j->JumperState() == jsLeft    ? std::optional(Pair::Left)
               : j->JumperState() == jsRight ? std::optional(Pair::Right)
                                             : std::nullopt;
    };
    for (const RangeControls& g : {RangeControls{Panel::RangeA, f.DACSpanABox, f.DACPolarABox, f.DACSpanAJumper,
                                                 f.DACPolarAJumper, f.RangeALabel},
                                   RangeControls{Panel::RangeB, f.DACSpanBBox, f.DACPolarBBox, f.DACSpanBJumper,
                                                 f.DACPolarBJumper, f.RangeBLabel}}) {
        const Model::Range& want = m.RangeOf(g.panel);
        const char* name = g.panel == Panel::RangeA ? "range A" : "range B";
        if (g.span->ItemIndex() != want.span || g.polar->ItemIndex() != want.polar)
            err << name << " lists at " << g.span->ItemIndex() << ", " << g.polar->ItemIndex() << ", should be at "
                << want.span << ", " << want.polar << "\n";
        if (pairOf(g.spanJumper) != want.spanJumper || pairOf(g.polarJumper) != want.polarJumper)
            err << name << " jumpers in states " << static_cast<int>(g.spanJumper->JumperState()) << ", "
                << static_cast<int>(g.polarJumper->JumperState()) << "\n";
        if (g.label->Caption() != want.label)
            err << name << " label \"" << Printable(g.label->Caption()) << "\", should be \"" << Printable(want.label)
                << "\"\n";
    }
    if (f.PowerSelCombo->ItemIndex() != m.Power() || pairOf(f.PowerSelJumper) != m.PowerJumper())
        err << "power list at " << f.PowerSelCombo->ItemIndex() << " and jumper in state "
            << static_cast<int>(f.PowerSelJumper->JumperState()) << ", should be at " << m.Power() << "\n";

    // (5) One popup per link group.
    std::map<std::pair<QString, int>, int> popups;
    for (TForm* form : TForm::Forms())
        if (dynamic_cast<TPopupForm*>(form) && ++popups[{form->Caption(), form->Tag()}] > 1)
            err << "a second popup \"" << form->Caption().toStdString() << "\"\n";
    return err.str();
}

// ---- Running and shrinking ----------------------------------------------------

std::vector<Event> Stream(uint64_t seed, size_t count, const Session& s)
{
    std::mt19937_64 r(seed);
    std::vector<Event> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(NextEvent(r, s.Circles(), s.Jumpers(), s.Entries(), s.Lists()));
    return out;
}

// Whether the events, replayed on a fresh window, break a rule at some point.
bool Fails(const std::vector<Event>& events)
{
    Session s;
    for (size_t i = 0; i < events.size(); ++i) {
        s.Apply(events[i]);
        if (!s.Check().empty())
            return true;
        if (i % 64 == 63)
            ProcessEvents();
    }
    return false;
}

// The failing list cut down: halves, then quarters and so on down to single
// events are dropped while the rest still fails.
std::vector<Event> Shrink(std::vector<Event> events, double budgetSeconds)
{
    QElapsedTimer clock;
    clock.start();
    for (size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < events.size() && events.size() > 1;) {
            if (clock.elapsed() > budgetSeconds * 1000)
                return events;
            std::vector<Event> fewer(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(at));
            fewer.insert(fewer.end(), events.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, events.size())),
                         events.end());
            if (Fails(fewer))
                events = std::move(fewer);
            else
                at += chunk;
        }
        if (chunk == 1)
            break;
    }
    return events;
}

// The offscreen platform warns at every raise of a window; a long run would
// drown its own report in them.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    previousHandler(type, context, message);
}

class RandomInteractionTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        previousHandler = qInstallMessageHandler(QuietHandler);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        SeamTest::TearDown();
    }
};

TEST_F(RandomInteractionTest, EveryRuleHoldsAfterEveryEvent)
{
    const uint64_t seed = EnvNumber("VX_RANDOM_SEED", 20261215);
    const size_t count = EnvNumber("VX_RANDOM_EVENTS", 3000);
    std::printf("seed %llu, %zu events (VX_RANDOM_SEED, VX_RANDOM_EVENTS)\n", static_cast<unsigned long long>(seed),
                count);

    QElapsedTimer clock;
    clock.start();
    long rssAfterFirst = -1, heapAfterFirst = -1;
    std::optional<size_t> failedAt;
    std::string failure;
    {
        Session s;
        // Only a long run says anything about growth, and not under
        // AddressSanitizer, which holds freed memory back on purpose.
        const bool measure = count >= 50000 && !kAddressSanitizer;
        if (measure)
            WarmTextCaches();
        std::mt19937_64 r(seed);
        for (size_t i = 0; i < count; ++i) {
            s.Apply(NextEvent(r, s.Circles(), s.Jumpers(), s.Entries(), s.Lists()));
            if (std::string wrong = s.Check(); !wrong.empty()) {
                failedAt = i;
                failure = std::move(wrong);
                break;
            }
            if (i % 64 == 63)
                ProcessEvents();
            if (qEnvironmentVariableIsSet("VX_RANDOM_TRACE") && i % 2000 == 1999) {
                ProcessEvents();
                std::printf("%zu events: VmRSS %ld KiB (anonymous %ld, files %ld), heap in use %zu KiB, %lld widgets, "
                            "field %lld characters\n",
                            i + 1, StatusKiB("VmRSS:"), StatusKiB("RssAnon:"), StatusKiB("RssFile:"),
                            mallinfo2().uordblks / 1024, static_cast<long long>(QApplication::allWidgets().size()),
                            static_cast<long long>(s.FieldLength()));
            }
            if (i + 1 == 1000) {
                ProcessEvents();
                rssAfterFirst = SettledRssKiB();
                heapAfterFirst = static_cast<long>(mallinfo2().uordblks / 1024);
            }
        }
        ProcessEvents();
        if (!failedAt && rssAfterFirst >= 0) {
            const long rssAfterAll = SettledRssKiB();
            const long heapAfterAll = static_cast<long>(mallinfo2().uordblks / 1024);
            std::printf(
                "VmRSS after 1000 events %ld KiB, after %zu events %ld KiB (%+ld KiB); heap in use %+ld KiB; %.1f s\n",
                rssAfterFirst, count, rssAfterAll, rssAfterAll - rssAfterFirst, heapAfterAll - heapAfterFirst,
                clock.elapsed() / 1000.0);
            if (measure) {
                EXPECT_LE(rssAfterAll - rssAfterFirst, 1024) << "memory grew over the run";
            }
        }
    }
    if (!failedAt)
        return;

    // Print the shortest list of events found that still breaks a rule.
    std::vector<Event> events;
    {
        Session probe;
        events = Stream(seed, *failedAt + 1, probe);
    }
    events = Shrink(std::move(events), EnvNumber("VX_RANDOM_SHRINK_SECONDS", 300));
    std::ostringstream out;
    {
        Session s;
        for (size_t i = 0; i < events.size(); ++i) {
            s.Apply(events[i]);
            out << "  " << s.Describe(events[i]) << "\n";
            if (std::string wrong = s.Check(); !wrong.empty()) {
                out << "broken after it:\n" << wrong;
                break;
            }
            if (i % 64 == 63)
                ProcessEvents();
        }
    }
    ADD_FAILURE() << "seed " << seed << ": after event " << *failedAt << " of the stream:\n"
                  << failure << "shortest reproduction (" << events.size() << " events):\n"
                  << out.str();
}

}  // namespace
