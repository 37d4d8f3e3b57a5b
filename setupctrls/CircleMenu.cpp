/*
 * Files each circle's title under the main menu group of its kind, and finds those entries again.
 * Groups and entries are recognised by caption alone, so the captions in GroupOf must match those
 * on the menu bar, ampersand included. AddCircleEntry builds the lists in the order it is called,
 * and StepEntry walks them in that same order.
 */
#include "CircleMenu.h"

#include "MainMenu.h"

namespace {
struct Group {
    const char* caption;
    const char* prefix;
    QStringList before;  // captions the group is inserted in front of
};

Group GroupOf(THighlightType t)
{
    switch (t) {
    case htOptions: return {"&Options", "Options", {QStringLiteral("&Help")}};
    case htCalibration: return {"&Calibration", "Calibration", {QStringLiteral("&Options"), QStringLiteral("&Help")}};
    case htSettings:
    default:
        return {"&Settings",
                "Settings",
                {QStringLiteral("&Calibration"), QStringLiteral("&Options"), QStringLiteral("&Help")}};
    }
}

TMenuItem* FindEntry(const TMenuItem* group, const String& title)
{
    for (int j = 0; j < group->Count(); ++j)
        if (group->Items(j)->Caption() == title)
            return group->Items(j);
    return nullptr;
}

TMenuItem* NewItem(TComponent* owner, const String& prefix, const String& caption)
{
    auto* item = new TMenuItem(owner);
    // Without an owner there is nothing to make the name unique against, so the item stays
    // unnamed.
    if (owner)
        item->SetName(owner->UniqueName(prefix));
    item->SetCaption(caption);
    return item;
}
}  // namespace

void AddCircleEntry(TMainMenu* menu, THighlightType type, const String& title, const String& identName,
                    const TNotifyEvent& onClick)
{
    if (!menu)
        return;
    TMenuItem* root = menu->Items();
    const int n = root->Count();
    const Group g = GroupOf(type);
    const String caption = QString::fromLatin1(g.caption);
    TComponent* owner = menu->Owner();
    auto addEntry = [&](TMenuItem* group) {
        if (title.isEmpty())
            return;
        TMenuItem* entry = NewItem(owner, identName, title);
        entry->OnClick = onClick;
        group->Add(entry);
    };
    for (int i = 0; i < n; ++i) {
        TMenuItem* group = root->Items(i);
        if (group->Caption() != caption)
            continue;
        if (!FindEntry(group, title))
            addEntry(group);
        return;
    }
    TMenuItem* group = NewItem(owner, QString::fromLatin1(g.prefix), caption);
    int at = n;
    // The new group goes in front of the leftmost item listed in before, or at the end if there is
    // none: on a menu of &File, &Options, &Help, a new &Calibration gets at = 1.
    for (int i = 0; i < n; ++i)
        if (g.before.contains(root->Items(i)->Caption())) {
            at = i;
            break;
        }
    root->Insert(at, group);
    addEntry(group);
}

TMenuItem* CircleEntry(const TMainMenu* menu, THighlightType type, const String& title)
{
    if (!menu)
        return nullptr;
    const TMenuItem* root = menu->Items();
    const String caption = QString::fromLatin1(GroupOf(type).caption);
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == caption)
            if (TMenuItem* entry = FindEntry(root->Items(i), title))
                return entry;
    return nullptr;
}

TMenuItem* StepEntry(const TMenuItem* entry, int direction)
{
    const TMenuItem* group = entry->Parent();
    // The entry must already sit in a group. With c = 3, stepping +1 from j = 2 gives 0 and
    // stepping -1 from j = 0 gives 2; a lone entry steps to itself.
    const int j = group->IndexOf(entry), c = group->Count();
    return group->Items(direction < 0 ? (j == 0 ? c - 1 : j - 1) : (j == c - 1 ? 0 : j + 1));
}
