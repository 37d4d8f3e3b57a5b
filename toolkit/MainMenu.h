// The main menu: named, checkable items whose captions use '&' for the
// shortcut letter ("&&" shows one ampersand), inserted and appended at run
// time. Items are components; the Qt actions and menus behind them follow.
#pragma once

#include "Component.h"

#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class TMenuItem : public TNonVisualComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const String& Caption() const { return caption_; }
    void SetCaption(const String& c);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    // What choosing the item does: fires OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;
    void InsertChild(TComponent* child) override;

private:
    friend class TMainMenu;
    void EnsureSubMenu();
    QWidget* Container() const;
    void Triggered();

    String caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    QAction* action_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QWidget* bar_ = nullptr;  // set on the root item of a main menu
};

class TMainMenu : public TNonVisualComponent {
    Q_OBJECT
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    // The top-level items.
    TMenuItem* Items() const { return root_; }

    QMenuBar* MenuBar() const { return bar_.data(); }
    QMenuBar* CreateMenuBar();

    void InsertChild(TComponent* child) override;

private:
    TMenuItem* root_ = nullptr;
    QPointer<QMenuBar> bar_;
};
