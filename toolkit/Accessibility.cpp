#include "Accessibility.h"

#include "Control.h"
#include "ReaderBus.h"
#include "Seams.h"
#include "WinControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWindow>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

TControl* AsControl(QObject* o) { return dynamic_cast<TControl*>(o); }

// A window of the program (a form): read by its caption, its menu bar first.
bool IsWindow(const TControl* c)
{
    return c && (c->AccessRole() == TAccessRole::Window || c->AccessRole() == TAccessRole::Dialog);
}

// A container that only groups controls: no Qt widget of its own inside, no
// role and no name. A reader skips it and reads its controls in its place.
bool IsTransparent(const TControl* c)
{
    return c && !c->Inner() && dynamic_cast<const TWinControl*>(c) && c->AccessRole() == TAccessRole::Default &&
           c->AccessName().isEmpty();
}

// The container (a form) whose client area w is, or null: a container whose
// child controls go into a widget of their own.
TWinControl* OwnerOfClientArea(QWidget* w)
{
    auto* container = w ? dynamic_cast<TWinControl*>(w->parentWidget()) : nullptr;
    return container && container->ClientWidget() == w ? container : nullptr;
}

// The wrapping control whose Qt widget is w or holds w, or null.
TControl* WrapperAround(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (TControl* c = AsControl(p->parentWidget()); c && c->Inner() == p)
            return c;
    return nullptr;
}

// The object a reader sees above w: skips form client areas and transparent
// containers; the application for a window.
QObject* ReadableParent(QWidget* w)
{
    if (!w || w->isWindow())
        return qApp;
    QWidget* p = w->parentWidget();
    while (p && !p->isWindow()) {
        if (TWinControl* owner = OwnerOfClientArea(p)) {
            p = owner;
            break;
        }
        if (!IsTransparent(AsControl(p)))
            break;
        p = p->parentWidget();
    }
    return p ? static_cast<QObject*>(p) : qApp;
}

void CollectReadable(QWidget* container, QWidget* origin, QList<QWidget*>& out, QList<QPoint>& corners)
{
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        TControl* c = AsControl(w);
        if (!c || !c->Visible())
            continue;  // the toolkit's plumbing, or a control the user cannot see
        if (IsTransparent(c)) {
            CollectReadable(static_cast<TWinControl*>(c)->ClientWidget(), origin, out, corners);
            continue;
        }
        out << w;
        corners << w->mapTo(origin, QPoint(0, 0));
    }
}

// Every answer to a reader runs code of the controls; an error there goes to
// the standard error report and the reader gets an empty answer.

// One item of a drop-down list. Qt's own list of a drop-down list lives in
// its pop-up window and choosing there only marks a row; a reader's choice
// must be the user's pick, which runs the list's change handler.
class TListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TListItemAccessible(TControl* list, int index) : list_(list), index_(index) {}

    bool isValid() const override
    {
        return GuardedOr(false, [&] { return list_ && index_ < list_->AccessItemCount(); });
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return QString();
        return GuardedOr(QString(), [&] { return list_->AccessItemText(index_); });
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!list_)
            return QRect();
        // Not laid out while the list is closed: the list's own box stands for it.
        return QRect(list_->mapToGlobal(QPoint(0, 0)), list_->size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = isValid() && GuardedOr(false, [&] { return list_->AccessItemIndex() == index_; });
        s.invisible = !list_ || !list_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            Guarded([l = list_.data(), i = index_] { l->AccessPickItem(i); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TControl> list_;
    int index_;
};

// The one interface of every toolkit control. What the control is decides
// each answer afresh: a control can be asked about before its own
// constructor has finished, and the interface outlives that moment.
class TControlAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TControlAccessible(TControl* c) : QAccessibleWidget(c, QAccessible::Client) {}
    ~TControlAccessible() override { DropItems(); }

    TControl* Control() const { return static_cast<TControl*>(widget()); }
    // The accessible interface of the wrapped Qt widget, or null.
    QAccessibleInterface* Inner() const
    {
        QWidget* inner = Control()->Inner();
        return inner ? QAccessible::queryAccessibleInterface(inner) : nullptr;
    }
    bool IsList() const { return Control()->AccessIsList(); }

    QAccessibleInterface* parent() const override
    {
        return GuardedOr<QAccessibleInterface*>(
            nullptr, [&] { return QAccessible::queryAccessibleInterface(ReadableParent(widget())); });
    }
    int childCount() const override
    {
        return GuardedOr(0, [&] {
            if (IsList())
                return Control()->AccessItemCount();
            return static_cast<int>(Children().size());
        });
    }
    QAccessibleInterface* child(int index) const override
    {
        return GuardedOr<QAccessibleInterface*>(nullptr, [&] { return ChildAt(index); });
    }
    QAccessibleInterface* ChildAt(int index) const
    {
        if (IsList()) {
            SyncItems();
            return index >= 0 && index < static_cast<int>(items_.size())
                       ? QAccessible::accessibleInterface(items_[index])
                       : nullptr;
        }
        const QList<QWidget*> kids = Children();
        return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return GuardedOr(-1, [&] { return IndexOf(child); });
    }
    int IndexOf(const QAccessibleInterface* child) const
    {
        if (!child)
            return -1;
        if (IsList()) {
            const auto id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
            const auto it = std::find(items_.begin(), items_.end(), id);
            return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
        }
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* focusChild() const override
    {
        return GuardedOr<QAccessibleInterface*>(nullptr, [&] { return FocusChild(); });
    }
    QAccessibleInterface* FocusChild() const
    {
        if (Inner())
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != widget()->window() || !widget()->isAncestorOf(focus))
            return nullptr;
        QObject* face = Accessibility::FaceOf(focus);
        return face && face != widget() ? QAccessible::queryAccessibleInterface(face) : nullptr;
    }

    QAccessible::Role role() const override
    {
        return GuardedOr(QAccessible::Client, [&] { return Role(); });
    }
    QAccessible::Role Role() const
    {
        switch (Control()->AccessRole()) {
        case TAccessRole::Picture: return QAccessible::Graphic;
        case TAccessRole::StaticText: return QAccessible::StaticText;
        case TAccessRole::PushButton: return QAccessible::Button;
        case TAccessRole::ToggleButton: return QAccessible::Button;
        case TAccessRole::CheckBox: return QAccessible::CheckBox;
        case TAccessRole::Window: return QAccessible::Window;
        case TAccessRole::Dialog: return QAccessible::Dialog;
        case TAccessRole::Default: break;
        }
        if (QAccessibleInterface* inner = Inner())
            return inner->role();
        if (dynamic_cast<TWinControl*>(Control()))
            return QAccessible::Pane;
        return QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        return GuardedOr(QAccessible::State(), [&] { return State(); });
    }
    QAccessible::State State() const
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (QAccessibleInterface* inner = Inner()) {
            QAccessible::State own = s;
            s = inner->state();
            s.invisible = own.invisible;
            s.offscreen = own.offscreen;
            if (IsList())
                s.editable = false;  // the list is chosen from, not written to, by a reader
        }
        const TAccessRole r = Control()->AccessRole();
        if (r == TAccessRole::CheckBox || r == TAccessRole::ToggleButton) {
            s.checkable = true;
            s.checked = Control()->AccessChecked();
            s.pressed = r == TAccessRole::ToggleButton && s.checked;
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        return GuardedOr(QString(), [&] { return Text(t); });
    }
    QString Text(QAccessible::Text t) const
    {
        TControl* c = Control();
        QAccessibleInterface* inner = Inner();
        switch (t) {
        case QAccessible::Name:
            if (const String name = c->AccessSpokenName(); !name.isEmpty())
                return name;
            if (IsWindow(c))
                return c->Caption();
            if (inner)
                return inner->text(t);
            return QString();
        case QAccessible::Description:
            if (const String d = c->AccessDescription(); !d.isEmpty())
                return d;
            return inner ? inner->text(t) : c->accessibleDescription();
        case QAccessible::Value:
            if (inner)
                return inner->text(t);
            return c->AccessDescription();
        default: return inner ? inner->text(t) : QAccessibleWidget::text(t);
        }
    }

    QRect rect() const override
    {
        return GuardedOr(QRect(), [&] {
            QAccessibleInterface* inner = Inner();
            return inner ? inner->rect() : QAccessibleWidget::rect();
        });
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return GuardedOr<void*>(nullptr, [&] { return InterfaceCast(t); });
    }
    void* InterfaceCast(QAccessible::InterfaceType t)
    {
        if (t == QAccessible::TextInterface)
            return HasText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        if (QAccessibleInterface* inner = Inner()) {
            if (t == QAccessible::EditableTextInterface) {
                if (IsList() || !inner->editableTextInterface())
                    return nullptr;  // written text would bypass the list's change handler
                return static_cast<QAccessibleEditableTextInterface*>(this);
            }
            return inner->interface_cast(t);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // Drawn controls: the press (and, for check boxes, toggle) action does
    // what a click does.
    QStringList actionNames() const override
    {
        return GuardedOr(QStringList(), [&] { return ActionNames(); });
    }
    QStringList ActionNames() const
    {
        if (dynamic_cast<TWinControl*>(Control()))
            return QAccessibleWidget::actionNames();
        switch (Control()->AccessRole()) {
        case TAccessRole::CheckBox: return {toggleAction(), pressAction()};
        case TAccessRole::PushButton:
        case TAccessRole::ToggleButton: return {pressAction()};
        default: return {};
        }
    }
    void doAction(const QString& name) override
    {
        Guarded([&] {
            if (dynamic_cast<TWinControl*>(Control()))
                QAccessibleWidget::doAction(name);
            else if (ActionNames().contains(name))
                Control()->AccessPress();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // --- Text -------------------------------------------------------------
    // The control's text as a reader asks for it: the wrapped widget's own
    // text interface answers for the caret, the selection, attributes and
    // geometry, but the text around an offset (character, word, sentence,
    // line, paragraph) is worked out here, since Qt's line edit loops on the
    // word at the end of its text. A list offers its chosen item's text, so
    // a reader reads the value it shows.
    bool HasText() const { return IsList() || InnerText(); }
    QAccessibleTextInterface* InnerText() const
    {
        QAccessibleInterface* inner = Inner();
        return inner && !IsList() ? inner->textInterface() : nullptr;
    }
    String WholeText() const
    {
        if (IsList()) {
            const int i = Control()->AccessItemIndex();
            return i >= 0 ? Control()->AccessItemText(i) : String();
        }
        QAccessibleTextInterface* t = InnerText();
        return t ? t->text(0, t->characterCount()) : String();
    }
    // A text area lays its text out in lines of its own: its lines are its
    // widget's to tell. A single line edit or a list is one line.
    bool MultiLine() const
    {
        QWidget* inner = Control()->Inner();
        return inner && !IsList() && !qobject_cast<QLineEdit*>(inner) && inner->inherits("QAbstractScrollArea");
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->selection(selectionIndex, startOffset, endOffset);
        });
    }
    int selectionCount() const override
    {
        return GuardedOr(0, [&] {
            QAccessibleTextInterface* t = InnerText();
            return t ? t->selectionCount() : 0;
        });
    }
    void addSelection(int startOffset, int endOffset) override
    {
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->addSelection(startOffset, endOffset);
        });
    }
    void removeSelection(int selectionIndex) override
    {
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->removeSelection(selectionIndex);
        });
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->setSelection(selectionIndex, startOffset, endOffset);
        });
    }
    int cursorPosition() const override
    {
        return GuardedOr(0, [&] {
            QAccessibleTextInterface* t = InnerText();
            return t ? t->cursorPosition() : 0;
        });
    }
    void setCursorPosition(int position) override
    {
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->setCursorPosition(position);
        });
    }
    QString text(int startOffset, int endOffset) const override
    {
        return GuardedOr(QString(), [&] {
            const String whole = WholeText();
            const int n = static_cast<int>(whole.size());
            const int from = std::clamp(startOffset, 0, n);
            const int to = endOffset < 0 ? n : std::clamp(endOffset, from, n);
            return whole.mid(from, to - from);
        });
    }
    int characterCount() const override
    {
        return GuardedOr(0, [&] { return static_cast<int>(WholeText().size()); });
    }
    QRect characterRect(int offset) const override
    {
        return GuardedOr(QRect(), [&] {
            QAccessibleTextInterface* t = InnerText();
            return t ? t->characterRect(offset) : rect();
        });
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return GuardedOr(-1, [&] {
            QAccessibleTextInterface* t = InnerText();
            return t ? t->offsetAtPoint(point) : -1;
        });
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Guarded([&] {
            if (QAccessibleTextInterface* t = InnerText())
                t->scrollToSubstring(startIndex, endIndex);
        });
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return GuardedOr(QString(), [&] {
            QAccessibleTextInterface* t = InnerText();
            return t ? t->attributes(offset, startOffset, endOffset) : QString();
        });
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        return TextAround(-1, offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return TextAround(0, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return TextAround(1, offset, type, startOffset, endOffset);
    }
    QString TextAround(int which, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const
    {
        *startOffset = *endOffset = -1;
        return GuardedOr(QString(), [&] {
            if (offset == -2)
                offset = cursorPosition();
            if (type == QAccessible::LineBoundary && MultiLine()) {
                QAccessibleTextInterface* t = InnerText();
                if (offset < 0 || offset > t->characterCount())
                    offset = t->characterCount();
                if (which < 0)
                    return t->textBeforeOffset(offset, type, startOffset, endOffset);
                if (which > 0)
                    return t->textAfterOffset(offset, type, startOffset, endOffset);
                return t->textAtOffset(offset, type, startOffset, endOffset);
            }
            const String whole = WholeText();
            const Accessibility::TTextSpan span = Accessibility::TextAround(whole, offset, type, which);
            *startOffset = span.start;
            *endOffset = span.end;
            return whole.mid(span.start, span.end - span.start);
        });
    }

    // --- Editable text ----------------------------------------------------
    // A reader writing on the user's behalf (an on-screen keyboard,
    // dictation): the control decides how its text takes it, else the
    // wrapped widget writes it. Read-only text takes nothing.
    void insertText(int offset, const QString& text) override
    {
        Guarded([&] {
            if (Writable() && !Control()->AccessInsertText(offset, text))
                InnerEditable()->insertText(offset, text);
        });
    }
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Guarded([&] {
            if (Writable() && !Control()->AccessReplaceText(startOffset, endOffset, text))
                InnerEditable()->replaceText(startOffset, endOffset, text);
        });
    }
    QAccessibleEditableTextInterface* InnerEditable() const
    {
        QAccessibleInterface* inner = Inner();
        return inner && !IsList() ? inner->editableTextInterface() : nullptr;
    }
    // Qt's own text interfaces write into read-only text as well.
    bool Writable() const { return InnerEditable() && !State().readOnly; }

private:
    // One registered item interface per item of the list, made when first
    // asked for and made again when the number of items changes.
    void SyncItems() const
    {
        const int count = Control()->AccessItemCount();
        if (static_cast<int>(items_.size()) == count)
            return;
        DropItems();
        for (int i = 0; i < count; ++i)
            items_.push_back(QAccessible::registerAccessibleInterface(new TListItemAccessible(Control(), i)));
    }
    void DropItems() const
    {
        for (QAccessible::Id id : items_)
            QAccessible::deleteAccessibleInterface(id);
        items_.clear();
    }

    QList<QWidget*> Children() const
    {
        if (Control()->Inner() || !dynamic_cast<TWinControl*>(Control()))
            return {};  // a wrapped widget's own parts (scroll bars, views) are not read
        return Accessibility::ReadableChildren(widget());
    }

    mutable std::vector<QAccessible::Id> items_;
};

QAccessibleInterface* ControlFactory(const QString&, QObject* o)
{
    return GuardedOr<QAccessibleInterface*>(nullptr, [o]() -> QAccessibleInterface* {
        TControl* c = AsControl(o);
        return c ? new TControlAccessible(c) : nullptr;
    });
}

// --- Notifications ---------------------------------------------------------

QAccessible::UpdateHandler previousHandler = nullptr;

void Deliver(QAccessibleEvent* e);

void Filter(QAccessibleEvent* e)
{
    auto* w = qobject_cast<QWidget*>(e->object());
    QObject* face = w ? Accessibility::FaceOf(w) : e->object();
    if (face == e->object()) {
        Deliver(e);
        return;
    }
    // Another object stands for the sender. Only what concerns the sender as
    // a whole is told: events about a wrapped widget's own parts by index
    // would point at the wrong child.
    if (!face || e->child() >= 0)
        return;
    if (!AsControl(face) || !AsControl(face)->Inner()) {
        // A skipped container or client area: only focus moves are told,
        // as arriving on the window or container that stands for it.
        if (e->type() != QAccessible::Focus)
            return;
    }
    switch (e->type()) {
    case QAccessible::StateChanged: {
        QAccessibleStateChangeEvent copy(face, static_cast<QAccessibleStateChangeEvent*>(e)->changedStates());
        Deliver(&copy);
        return;
    }
    case QAccessible::ValueChanged: {
        QAccessibleValueChangeEvent copy(face, static_cast<QAccessibleValueChangeEvent*>(e)->value());
        Deliver(&copy);
        return;
    }
    case QAccessible::TextInserted: {
        auto* t = static_cast<QAccessibleTextInsertEvent*>(e);
        QAccessibleTextInsertEvent copy(face, t->changePosition(), t->textInserted());
        copy.setCursorPosition(t->cursorPosition());
        Deliver(&copy);
        return;
    }
    case QAccessible::TextRemoved: {
        auto* t = static_cast<QAccessibleTextRemoveEvent*>(e);
        QAccessibleTextRemoveEvent copy(face, t->changePosition(), t->textRemoved());
        copy.setCursorPosition(t->cursorPosition());
        Deliver(&copy);
        return;
    }
    case QAccessible::TextUpdated: {
        auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
        QAccessibleTextUpdateEvent copy(face, t->changePosition(), t->textRemoved(), t->textInserted());
        copy.setCursorPosition(t->cursorPosition());
        Deliver(&copy);
        return;
    }
    case QAccessible::TextSelectionChanged: {
        auto* t = static_cast<QAccessibleTextSelectionEvent*>(e);
        QAccessibleTextSelectionEvent copy(face, t->selectionStart(), t->selectionEnd());
        copy.setCursorPosition(t->cursorPosition());
        Deliver(&copy);
        return;
    }
    case QAccessible::TextCaretMoved: {
        QAccessibleTextCursorEvent copy(face, static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition());
        Deliver(&copy);
        return;
    }
    case QAccessible::TableModelChanged: return;
    default: {
        QAccessibleEvent copy(face, e->type());
        Deliver(&copy);
        return;
    }
    }
}

// Qt 6.4's bridge sends a new name or description with the object where
// readers expect the new text, and drops a list's new active item: those
// are told on the bridge's own connection instead. True when told.
bool TellRightly(QAccessibleEvent* e)
{
    switch (e->type()) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged: {
        QAccessibleInterface* iface = e->accessibleInterface();
        if (!iface)
            return false;
        const bool name = e->type() == QAccessible::NameChanged;
        return ReaderBus::TellPropertyChange(
            iface, name ? QStringLiteral("accessible-name") : QStringLiteral("accessible-description"),
            iface->text(name ? QAccessible::Name : QAccessible::Description));
    }
    case QAccessible::ActiveDescendantChanged: {
        // The event names the child; the list is its object.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(e->object());
        QAccessibleInterface* item = e->child() >= 0 ? e->accessibleInterface() : nullptr;
        return list && item && item != list && ReaderBus::TellActiveDescendant(list, e->child(), item);
    }
    default: return false;
    }
}

// Hands an event on to whoever listened before the filter (the platform's
// screen reader bridge, unless a test put its own recorder there).
void Deliver(QAccessibleEvent* e)
{
    if (TellRightly(e))
        return;
    if (previousHandler) {
        previousHandler(e);
        return;
    }
    QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(self);
}

// The classes Qt reports events through with an event object of their own
// type; the filter copies them by type and must never be handed a plain
// event of one of these types.
bool TypedEventsAreTyped(QAccessibleEvent* e)
{
    switch (e->type()) {
    case QAccessible::StateChanged: return dynamic_cast<QAccessibleStateChangeEvent*>(e) != nullptr;
    case QAccessible::ValueChanged: return dynamic_cast<QAccessibleValueChangeEvent*>(e) != nullptr;
    case QAccessible::TextInserted: return dynamic_cast<QAccessibleTextInsertEvent*>(e) != nullptr;
    case QAccessible::TextRemoved: return dynamic_cast<QAccessibleTextRemoveEvent*>(e) != nullptr;
    case QAccessible::TextUpdated: return dynamic_cast<QAccessibleTextUpdateEvent*>(e) != nullptr;
    case QAccessible::TextSelectionChanged: return dynamic_cast<QAccessibleTextSelectionEvent*>(e) != nullptr;
    case QAccessible::TextCaretMoved: return dynamic_cast<QAccessibleTextCursorEvent*>(e) != nullptr;
    default: return true;
    }
}

void Handler(QAccessibleEvent* e)
{
    Guarded([e] {
        if (TypedEventsAreTyped(e))
            Filter(e);
        else
            Deliver(e);
    });
}

}  // namespace

namespace Accessibility {

void Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ControlFactory);
    previousHandler = QAccessible::installUpdateHandler(&Handler);
}

QObject* FaceOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (TControl* wrapper = WrapperAround(w)) {
        // The wrapped widget itself, or the edit field of a drop-down list,
        // speaks for the control; other parts (scroll bars, viewports) not.
        if (w == wrapper->Inner() || qobject_cast<QLineEdit*>(w))
            return wrapper;
        return nullptr;
    }
    if (TWinControl* owner = OwnerOfClientArea(w))
        return owner;
    if (IsTransparent(AsControl(w)))
        return FaceOf(qobject_cast<QWidget*>(ReadableParent(w)));
    return w;
}

QList<QWidget*> ReadableChildren(QWidget* w)
{
    QList<QWidget*> out;
    QList<QPoint> corners;
    if (IsWindow(AsControl(w)))
        for (QObject* o : w->children())
            if (auto* bar = qobject_cast<QMenuBar*>(o); bar && !bar->isHidden())
                out << bar;  // the menu bar comes first, above the client area
    const int skip = static_cast<int>(out.size());
    auto* container = dynamic_cast<TWinControl*>(w);
    CollectReadable(container ? container->ClientWidget() : w, w, out, corners);
    QList<QWidget*> ordered = out.mid(0, skip);
    for (int i : ReadingOrder(corners))
        ordered << out[skip + i];
    return ordered;
}

namespace {
// The offsets where the pieces of text of the given kind begin, with 0 and
// the text's length among them, in ascending order. A word is a run of
// letters or digits, and each stretch between words is a piece of its own.
std::vector<int> PieceStarts(const String& text, QAccessible::TextBoundaryType type)
{
    const int n = static_cast<int>(text.size());
    std::vector<int> starts{0};
    auto add = [&](int p) {
        if (p > starts.back() && p <= n)
            starts.push_back(p);
    };
    switch (type) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                       : type == QAccessible::WordBoundary
                                                           ? QTextBoundaryFinder::Word
                                                           : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, text);
        // Each step moves strictly forward, and the finder answers -1 past
        // the end: at most n + 1 steps.
        for (qsizetype p = finder.toNextBoundary(); p > 0 && p <= n; p = finder.toNextBoundary())
            add(static_cast<int>(p));
        break;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (int i = 0; i < n; ++i)
            if (text.at(i) == QLatin1Char('\n') || text.at(i) == QChar::ParagraphSeparator)
                add(i + 1);
        break;
    case QAccessible::NoBoundary:
    default: break;
    }
    add(n);
    return starts;
}
}  // namespace

TTextSpan TextAround(const String& text, int offset, QAccessible::TextBoundaryType type, int which)
{
    const int n = static_cast<int>(text.size());
    if (offset < 0 || offset > n)
        offset = n;  // -1 (and anything beyond) is the end
    const std::vector<int> starts = PieceStarts(text, type);
    const int pieces = static_cast<int>(starts.size()) - 1;  // pieces of text between starts
    if (pieces <= 0)
        return {0, 0};
    // The piece holding offset; the end of the text belongs to the last one.
    int at = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    at = std::clamp(at, 0, pieces - 1);
    const int piece = at + which;
    if (piece < 0)
        return {0, 0};
    if (piece >= pieces)
        return {n, n};
    return {starts[static_cast<size_t>(piece)], starts[static_cast<size_t>(piece) + 1]};
}

QList<int> ReadingOrder(const QList<QPoint>& corners)
{
    QList<int> order(corners.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (corners[a].y() != corners[b].y())
            return corners[a].y() < corners[b].y();
        return corners[a].x() < corners[b].x();
    });
    return order;
}

}  // namespace Accessibility
