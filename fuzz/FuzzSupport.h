// What the fuzz targets share: the input as a QByteArray, and a Qt
// application on the offscreen platform for the targets that need fonts or
// widgets.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Creates the application object once, before the first input; it lives until
// the process ends.
template <typename App>
App& FuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static App* app = new App(argc, argv);
    return *app;
}
