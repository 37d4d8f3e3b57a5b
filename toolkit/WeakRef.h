// A reference to a component that does not keep it alive and reads as null
// once the component has been freed, by whatever route. For callbacks that
// may outlive the component they call back into, and for tables that must
// not hand out a freed control.
#pragma once

#include <QPointer>

template <typename T>
class TWeakRef {
public:
    TWeakRef() = default;
    TWeakRef(T* component) : ref_(component) {}

    // The component, or null once it has been freed.
    T* Get() const { return ref_.data(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    QPointer<T> ref_;
};
