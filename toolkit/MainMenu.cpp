/*
 * Keeps a tree of menu items in step with the Qt actions that show them. An item starts as a plain
 * action and turns into a menu when it takes its first child; Insert and Remove change the item
 * list, the parent link and the Qt container together. A main menu hangs its items on an unowned
 * root item, whose container becomes the bar once CreateMenuBar has run.
 */
#include "MainMenu.h"

#include "Seams.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

TMenuItem::TMenuItem(TComponent* owner) : TNonVisualComponent(owner)
{
    action_ = new QAction();
    QObject::connect(action_, &QAction::triggered, action_, [this] { Triggered(); });
}

TMenuItem::~TMenuItem()
{
    DestroyComponents();
    // Items still held are owned elsewhere; they only lose their parent.
    for (TMenuItem* child : items_)
        child->parent_ = nullptr;
    items_.clear();
    // Done while action_ is still alive, since Remove takes it out of the parent's container.
    if (parent_)
        parent_->Remove(this);
    if (menu_) {
        action_ = nullptr;  // the menu's own action goes with the menu
        menu_.reset();
    } else {
        delete action_;
    }
}

void TMenuItem::SetCaption(const String& c)
{
    if (!Change(caption_, c))
        return;
    action_->setText(c);
    if (menu_)
        menu_->setTitle(c);
}

void TMenuItem::SetChecked(bool v)
{
    if (!Change(checked_, v))
        return;
    // Only a checked item is checkable, so Qt does not toggle an unchecked one on a click.
    action_->setCheckable(v);
    action_->setChecked(v);
}

void TMenuItem::SetEnabled(bool v)
{
    if (!Change(enabled_, v))
        return;
    action_->setEnabled(v);
}

void TMenuItem::SetVisible(bool v)
{
    if (!Change(visible_, v))
        return;
    action_->setVisible(v);
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// The bar wins over the menu a root item got from items added before the bar was made; null until
// there is either.
QWidget* TMenuItem::Container() const { return bar_ ? bar_ : menu_.get(); }

void TMenuItem::EnsureSubMenu()
{
    if (menu_ || bar_)
        return;
    // An item gains a submenu: its plain action gives way to the menu's.
    menu_ = std::make_unique<QMenu>();
    menu_->setTitle(caption_);
    QAction* old = action_;
    action_ = menu_->menuAction();
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    // The new action goes in before the old one leaves, which keeps the item's place among its
    // siblings.
    if (parent_ && parent_->Container()) {
        parent_->Container()->insertAction(old, action_);
        parent_->Container()->removeAction(old);
    }
    delete old;
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    // Leaving the old parent comes first, so index counts the items without this one: with A, B,
    // C, Insert(2, A) leaves B, C, then clamps 2 to 2 and appends, giving B, C, A.
    if (item->parent_)
        item->parent_->Remove(item);
    EnsureSubMenu();
    index = std::clamp(index, 0, Count());
    QAction* before = index < Count() ? items_[static_cast<size_t>(index)]->action_ : nullptr;
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Container()->insertAction(before, item->action_);
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (QWidget* c = Container(); c && item->action_)
        c->removeAction(item->action_);
}

void TMenuItem::Triggered()
{
    Guarded([this] {
        // Qt toggles a checkable action by itself; the check mark belongs to
        // the program, so put it back before anyone looks.
        action_->setChecked(checked_);
        Click();
    });
}

void TMenuItem::Click()
{
    if (OnClick && !Destroying())
        OnClick(this);
}

bool TMenuItem::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    if (event == QLatin1String("OnClick")) {
        OnClick = FindNotify(handlers, handler);
        return true;
    }
    return false;
}

void TMenuItem::InsertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (!item)
        throw Exception(QStringLiteral("a menu item cannot hold %1").arg(child->Name()));
    Add(item);
}

TMainMenu::TMainMenu(TComponent* owner) : TNonVisualComponent(owner) { root_ = new TMenuItem(nullptr); }

TMainMenu::~TMainMenu()
{
    // Items destroyed here still call Remove on their parent, so the root item and the bar must
    // outlive them.
    DestroyComponents();
    delete root_;
    delete bar_.data();
}

QMenuBar* TMainMenu::CreateMenuBar()
{
    if (!bar_) {
        bar_ = new QMenuBar();
        bar_->setNativeMenuBar(false);
        // The root item's container becomes the bar; move what it holds.
        for (TMenuItem* item : root_->items_)
            bar_->addAction(item->action_);
        // From here on Insert and Remove on the root item work on the bar directly.
        root_->bar_ = bar_.data();
    }
    return bar_.data();
}

void TMainMenu::InsertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (!item)
        throw Exception(QStringLiteral("a main menu cannot hold %1").arg(child->Name()));
    root_->Add(item);
}
