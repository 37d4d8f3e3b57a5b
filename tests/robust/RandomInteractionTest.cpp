// Random use of the real main window: a seeded stream of pointer moves,
// clicks, menu choices, list picks and typing, with the window's rules checked
// after every single event. The stream depends on the seed alone (never on
// the window's state), so a seed reproduces a run exactly; an event whose
// target is not on screen at that moment does nothing, as for a user.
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
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "HelpForm.h"
#include "HexAddress.h"
#include "Label.h"
#include "MainMenu.h"
#include "PopupForm.h"
#include "RangeText.h"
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
#include <QLineEdit>
#include <QPushButton>

#include <array>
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
    TypeList,  // a: list, text: what is typed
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

// ---- One window under test ------------------------------------------------

class Session {
public:
    Session()
    {
        Seam().screen = {1280, 1024};
        Seam().cursor = {-5000, -5000};
        form_ = std::make_unique<TMainForm>(nullptr);
        form_->ShowWindow();
        ProcessEvents(30);  // the first paint prepares the circles and menus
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
        lastValid_ = *ParseHexAddress(form_->BaseEdit->Text());
    }
    ~Session()
    {
        form_.reset();
        ProcessEvents();
    }

    int Circles() const { return static_cast<int>(circleNames_.size()); }
    int Jumpers() const { return static_cast<int>(jumperNames_.size()); }
    int Entries() const { return static_cast<int>(entries_.size()); }
    int Lists() const { return static_cast<int>(lists_.size()); }

    void Apply(const Event& e);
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
    std::vector<TComboBox*> lists_;
    uint32_t lastValid_ = 0;
    // The circle the pointer rests on: entered and not left since. Only
    // that circle can be clicked; menu choices and typing by keyboard leave
    // the pointer where it is, everything else takes it elsewhere.
    int over_ = -1;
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
    switch (e.kind) {
    case Kind::Enter: Circle(e.a)->Perform(CM_MOUSEENTER, 0, 0); break;
    case Kind::Leave: {
        TPopupForm* p = ShownPopup(e.a);
        if (e.b && p)
            Seam().cursor = {p->Left() + (e.c & 0x3FF) % std::max(1, p->Width()),
                             p->Top() + (e.c >> 10) % std::max(1, p->Height())};
        else
            Seam().cursor = {-5000, -5000};
        Circle(e.a)->Perform(CM_MOUSELEAVE, 0, 0);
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
        break;
    }
    case Kind::ClickCircle:
        if (over_ < 0)
            break;
        Circle(over_)->Click();
        break;
    case Kind::ClickJumper: {
        TJumperBase* j = jumpers_[static_cast<size_t>(e.a)];
        if (j->Showing())
            j->Click();
        break;
    }
    case Kind::PopupButton: {
        TPopupForm* p = ShownPopup(e.a);
        if (!p)
            break;
        TButton* b = e.b == 0 ? p->PreviousButton() : e.b == 1 ? p->NextButton() : p->DoneButton();
        b->Click();
        break;
    }
    case Kind::Menu: entries_[e.a]->Click(); break;
    case Kind::PickItem: {
        TComboBox* l = lists_[e.a];
        if (l->Showing() && l->Items().size() > 0)
            l->PickItem(e.b % l->Items().size());
        break;
    }
    case Kind::TypeList:
        if (lists_[e.a]->Showing())
            lists_[e.a]->TypeText(AnyText(e.textSeed));
        break;
    case Kind::TypeChar:
    case Kind::Paste: {
        TEdit* edit = form_->BaseEdit;
        if (!edit->Showing())
            break;
        if (e.b)
            edit->LineEdit()->selectAll();
        if (e.kind == Kind::TypeChar)
            edit->TypeChar(CharText(e.textSeed));
        else
            edit->Paste(AnyText(e.textSeed));
        break;
    }
    case Kind::HelpStart:
        if (THelpForm* help = form_->SetSup->HelpForm())
            help->StartButtonClick(help->StartButton);
        break;
    case Kind::ClosePopup:
        if (TPopupForm* p = ShownPopup(e.a))
            p->Close();
        break;
    case Kind::Reopen: {
        TBoardHighlight* h = Circle(e.a);
        Seam().cursor = {-5000, -5000};
        h->Perform(CM_MOUSEENTER, 0, 0);
        if (TPopupForm* p = ShownPopup(e.a))
            Seam().cursor = {p->Left() + 3, p->Top() + 3};
        h->Perform(CM_MOUSELEAVE, 0, 0);
        break;
    }
    }
    if (const std::optional<uint32_t> v = ParseHexAddress(form_->BaseEdit->Text()))
        lastValid_ = *v;
}

std::string Session::Check()
{
    std::ostringstream err;
    const TMainForm& f = *form_;

    if (!Seam().errors.isEmpty())
        err << "error report: " << Seam().errors.join(QLatin1String(" | ")).toStdString() << "\n";

    // (1) The address jumpers show the last address the field held.
    for (int n = 5; n <= 9; ++n)
        if (f.BaseJumpers[n - 5]->Closed() != !((lastValid_ >> n) & 1))
            err << "BaseJumper" << n << " is " << (f.BaseJumpers[n - 5]->Closed() ? "closed" : "open")
                << " for address " << FormatHex(lastValid_).toStdString() << " (field \""
                << Printable(f.BaseEdit->Text()) << "\")\n";

    // (2) One interrupt jumper at most, and the one the list names.
    const int irq = f.IRQBox->ItemIndex();
    for (int k = 0; k < 10; ++k) {
        const bool closed = irqJumpers_[k]->Closed();
        if (closed != (irq == k + 1))
            err << "IRQ" << k << " is " << (closed ? "closed" : "open") << " with list index " << irq << "\n";
    }

    // (3) Each output range: label, and jumpers once the lists are set.
    struct Range {
        const char* name;
        TComboBox *span, *polar;
        TThreeJumper *spanJumper, *polarJumper;
        TLabel* label;
    };
    for (const Range& g :
         {Range{"A", f.DACSpanABox, f.DACPolarABox, f.DACSpanAJumper, f.DACPolarAJumper, f.RangeALabel},
          Range{"B", f.DACSpanBBox, f.DACPolarBBox, f.DACSpanBJumper, f.DACPolarBJumper, f.RangeBLabel}}) {
        // A group never set shows the factory range, ±5 V; from the first
        // choice on the label follows the lists, where a list without a
        // selection reads as its second item.
        const bool neverSet = g.span->ItemIndex() == -1 && g.polar->ItemIndex() == -1;
        const QString want =
            neverSet ? RangeText(true, 5) : RangeText(g.polar->ItemIndex() != 0, g.span->ItemIndex() == 0 ? 5 : 10);
        if (g.label->Caption() != want)
            err << "range " << g.name << " label \"" << Printable(g.label->Caption()) << "\", lists say \""
                << Printable(want) << "\"\n";
        for (auto [box, jumper] : {std::pair{g.span, g.spanJumper}, std::pair{g.polar, g.polarJumper}}) {
            const int i = box->ItemIndex();
            if (i >= 0 && jumper->JumperState() != (i == 0 ? jsLeft : jsRight))
                err << jumper->Name().toStdString() << " in state " << static_cast<int>(jumper->JumperState())
                    << " with " << box->Name().toStdString() << " at " << i << "\n";
        }
    }

    // (4) The power jumper.
    if (const int i = f.PowerSelCombo->ItemIndex();
        i >= 0 && f.PowerSelJumper->JumperState() != (i == 0 ? jsRight : jsLeft))
        err << "PowerSelJumper in state " << static_cast<int>(f.PowerSelJumper->JumperState())
            << " with PowerSelCombo at " << i << "\n";

    // (5) A group's entry is checked exactly while its popup shows pinned.
    // Only the circle that built the group's popup holds it and its pin.
    for (size_t i = 0; i < entries_.size(); ++i) {
        TMenuItem* entry = entries_[i];
        TBoardHighlight* member = entryMembers_[i];
        if (!member) {
            err << "menu entry \"" << entry->Caption().toStdString() << "\" has no circle\n";
            continue;
        }
        TBoardHighlight* owner = PopupOwner(member);
        const bool pinnedShown = owner && owner->Popup()->isVisible() && owner->Pinned();
        if (entry->Checked() != pinnedShown)
            err << "menu entry \"" << entry->Caption().toStdString() << "\" is "
                << (entry->Checked() ? "checked" : "unchecked") << " while its popup is "
                << (!owner                         ? "not built"
                    : !owner->Popup()->isVisible() ? "hidden"
                    : owner->Pinned()              ? "pinned"
                                                   : "unpinned")
                << "\n";
    }

    // (6) One popup per link group.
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
