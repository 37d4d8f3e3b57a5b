// Builds a form's components from its stored layout: a JSON tree whose nodes
// name a class, a component name, the properties that differ from their
// defaults and the children in creation order. Properties are written in the
// order the class declares them, whatever the file's order; references to
// other components are resolved once the whole tree exists. Each class is
// made by the factory its own layer registers (RegisterToolkitClasses,
// RegisterSetupControls); of controls the reader knows only their parent and
// bounds, of forms only the handlers they publish.
#pragma once

#include "Component.h"

#include <QJsonObject>
#include <functional>
#include <vector>

class QMetaProperty;
class TForm;

class ELayoutError : public Exception {
public:
    using Exception::Exception;
};

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

class TLayoutReader {
public:
    TLayoutReader(TComponent* root, const THandlerTable& handlers);

    // Throws ELayoutError naming the component and property at fault.
    void Read(const QByteArray& json);

    static void RegisterClass(const String& className, TComponentFactory factory);
    template <typename T>
    static void RegisterClass(const String& className)
    {
        RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
    }
    static TComponent* CreateComponent(const String& className, TComponent* owner);

private:
    struct Fixup {
        TComponent* component;
        String property;
        String target;
    };

    void ReadNode(const QJsonObject& node, TComponent* component);
    void ApplyProperties(const QJsonObject& node, TComponent* component);
    void WriteProperty(TComponent* component, const QMetaProperty& prop, const QJsonValue& value);
    QVariant EnumValue(const TComponent* component, const QMetaProperty& prop, const QJsonValue& value) const;
    void ReadChildren(const QJsonObject& node, TComponent* parent);
    [[noreturn]] void Fail(const TComponent* component, const String& property, const String& what) const;

    TComponent* root_;
    const THandlerTable& handlers_;
    std::vector<Fixup> fixups_;
    std::vector<TComponent*> created_;
};

// Builds the form's components from its stored layout with the handlers the
// form publishes, then runs its OnCreate.
void LoadFormLayout(TForm& form, const QByteArray& json);
