// Owned, named components. The owner frees what it owns exactly once; a
// component destroyed by some other route (a Qt parent deleting its child
// widgets) takes itself off its owner's list first, so nothing is freed twice.
#pragma once

#include "Types.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <initializer_list>
#include <map>
#include <typeinfo>
#include <vector>

class TForm;
struct THandlerTable;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }

    const String& Name() const { return name_; }
    // A name must be unique among the owner's components; an empty name is fine.
    void SetName(const String& name);

    int Tag() const { return tag_; }
    void SetTag(int tag) { Change(tag_, tag); }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const String& name) const;
    // prefix + the smallest k >= 1 for which no owned component has that name.
    String UniqueName(const String& prefix) const;

    // Loading: set while the stored layout is being applied, cleared by Loaded().
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { Change(loading_, loading); }
    virtual void Loaded() { loading_ = false; }

    // Destroying: set on the owner and everything it owns before any of them is
    // freed, so that no event handler runs on a half-destroyed window.
    bool Destroying() const { return destroying_; }

    // The meta-object carrying the published properties, if the class has one.
    virtual QObject* MetaObject() { return nullptr; }

    // Stored-layout hooks. Each returns false for a name the class does not
    // know, so the reader can report it.
    virtual bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler);
    virtual bool IsReference(const String& property) const;
    virtual void SetReference(const String& property, TComponent* target);
    // A child read from the layout under this node (a control for a container,
    // an item for a menu). Throws when this class cannot hold it.
    virtual void InsertChild(TComponent* child);
    // A property whose declared default differs from the value a new instance
    // starts with (the layout then has to state the start value).
    virtual bool DeclaredDefault(const String& property, QVariant& value) const;

    // Told whenever a component owned by the same owner (or this one) is freed,
    // so references to it can be dropped.
    virtual void Notification(TComponent* removed);

protected:
    virtual void NameChanged(const String& oldName) { (void)oldName; }

    // Frees every owned component, newest first. Derived destructors call this
    // first, while their own parts still work.
    void DestroyComponents();
    void MarkDestroying();

private:
    void Insert(TComponent* child);
    void Remove(TComponent* child);
    void Index(TComponent* child);
    void Unindex(TComponent* child);
    // The child as indexed under a name it no longer has.
    void Unindex(TComponent* child, const String& name);
    // Another component of the same owner already has the name.
    bool NameTakenByAnother(const String& name) const;

    TComponent* owner_ = nullptr;
    String name_;
    int tag_ = 0;
    bool loading_ = false;
    bool destroying_ = false;
    std::vector<TComponent*> components_;
    // The named ones among them by their case-folded name: building a window
    // names every component after checking that no other has that name, which
    // a walk through the list makes quadratic in the number of components.
    QHash<String, TComponent*> byName_;
};

// Base of the components that have no window: they still publish properties
// through Qt's meta-object system.
class TNonVisualComponent : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TNonVisualComponent(TComponent* owner) : TComponent(owner) {}
    ~TNonVisualComponent() override { DestroyComponents(); }
    QObject* MetaObject() override { return this; }
};

// Handlers a form publishes by name for the stored layout to bind.
struct THandlerTable {
    std::map<String, TNotifyEvent> Notify;
    std::map<String, TKeyPressEvent> KeyPress;
};

// Binds the named handler to whichever slot the event names; false when the
// event is none of them.
bool BindNotifyEvent(const String& event, std::initializer_list<std::pair<const char*, TNotifyEvent*>> bindings,
                     const THandlerTable& handlers, const String& handler);

// Finds a notify handler or throws naming what is missing.
TNotifyEvent FindNotify(const THandlerTable& table, const String& handler);
TKeyPressEvent FindKeyPress(const THandlerTable& table, const String& handler);

template <typename T>
T* ExactClass(TObject* p)
{
    return (p && typeid(*p) == typeid(T)) ? static_cast<T*>(p) : nullptr;
}
