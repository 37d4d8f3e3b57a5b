/*
 * Keeps a tree of owners and owned components, with a case-blind name index at each owner. A
 * component enters its owner's list while being constructed and leaves it in its destructor, so
 * the two sides stay in step whoever deletes it. Renaming, inserting and removing must each keep
 * the list and the index in agreement. The functions at the end turn handler names from a stored
 * layout into callable handlers.
 */
#include "Component.h"

#include <algorithm>
#include <map>

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->Insert(this);
}

TComponent::~TComponent()
{
    // Finds nothing left to free when a derived destructor has already called it.
    DestroyComponents();
    if (owner_)
        owner_->Remove(this);
}

void TComponent::SetName(const String& name)
{
    // Checked before anything is written, so a refused name leaves both name_ and the index as
    // they were.
    if (NameTakenByAnother(name))
        throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    const String old = name_;
    if (!Change(name_, name))
        return;
    // The old entry goes first: for a change of case alone, "ok" to "OK", both names fold to one
    // key, and the reverse order would erase the new entry.
    if (owner_) {
        owner_->Unindex(this, old);
        owner_->Index(this);
    }
    NameChanged(old);
}

bool TComponent::NameTakenByAnother(const String& name) const
{
    if (name.isEmpty() || !owner_)
        return false;
    const TComponent* other = owner_->FindComponent(name);
    return other && other != this;
}

// Names compare without regard to case, as the platform's do: folded, two
// names that differ only in case are one key.
void TComponent::Index(TComponent* child)
{
    if (!child->name_.isEmpty())
        byName_.insert(child->name_.toCaseFolded(), child);
}

void TComponent::Unindex(TComponent* child) { Unindex(child, child->name_); }

void TComponent::Unindex(TComponent* child, const String& name)
{
    if (name.isEmpty())
        return;
    auto it = byName_.find(name.toCaseFolded());
    // A key now held by another component stays.
    if (it != byName_.end() && *it == child)
        byName_.erase(it);
}

TComponent* TComponent::FindComponent(const String& name) const
{
    if (name.isEmpty())
        return nullptr;
    return byName_.value(name.toCaseFolded(), nullptr);
}

String TComponent::UniqueName(const String& prefix) const
{
    // With Button1 and Button3 owned, the prefix "Button" gives Button2: gaps are filled.
    for (int k = 1;; ++k) {
        String candidate = prefix + QString::number(k);
        if (!FindComponent(candidate))
            return candidate;
    }
}

void TComponent::Insert(TComponent* child)
{
    components_.push_back(child);
    child->owner_ = this;
    Index(child);
}

// Called from the child's ~TComponent, when its derived parts are already gone: a Notification
// override may compare the pointer but not use it as its former class.
void TComponent::Remove(TComponent* child)
{
    auto it = std::find(components_.begin(), components_.end(), child);
    if (it == components_.end())
        return;
    components_.erase(it);
    Unindex(child);
    child->owner_ = nullptr;
    // Siblings are not told while the owner is going down, since they are about to be freed too;
    // the owner itself still is.
    if (!destroying_)
        for (TComponent* c : components_)
            c->Notification(child);
    Notification(child);
}

void TComponent::MarkDestroying()
{
    destroying_ = true;
    for (TComponent* c : components_)
        c->MarkDestroying();
}

void TComponent::DestroyComponents()
{
    MarkDestroying();
    // Freeing one component can free others (a window takes its child widgets
    // with it), each of which leaves this list itself; so always take the last.
    while (!components_.empty())
        delete components_.back();
}

bool TComponent::BindEvent(const String&, const THandlerTable&, const String&) { return false; }
bool TComponent::IsReference(const String&) const { return false; }
void TComponent::SetReference(const String& property, TComponent*)
{
    throw Exception(QStringLiteral("unknown reference property %1").arg(property));
}
void TComponent::InsertChild(TComponent* child)
{
    throw Exception(QStringLiteral("cannot hold the child %1").arg(child->Name()));
}
bool TComponent::DeclaredDefault(const String&, QVariant&) const { return false; }
void TComponent::Notification(TComponent*) {}

TNotifyEvent FindNotify(const THandlerTable& table, const String& handler)
{
    auto it = table.Notify.find(handler);
    if (it == table.Notify.end())
        throw Exception(QStringLiteral("unknown handler %1").arg(handler));
    return it->second;
}

TKeyPressEvent FindKeyPress(const THandlerTable& table, const String& handler)
{
    auto it = table.KeyPress.find(handler);
    if (it == table.KeyPress.end())
        throw Exception(QStringLiteral("unknown key handler %1").arg(handler));
    return it->second;
}

bool BindNotifyEvent(const String& event, std::initializer_list<std::pair<const char*, TNotifyEvent*>> bindings,
                     const THandlerTable& handlers, const String& handler)
{
    // The handler is looked up only once the event matches: an unknown event returns false, while
    // a known event with an unknown handler throws and leaves its slot unchanged.
    for (const auto& [name, slot] : bindings)
        if (event == QLatin1String(name)) {
            *slot = FindNotify(handlers, handler);
            return true;
        }
    return false;
}
