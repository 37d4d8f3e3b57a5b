// The application object: the message loop, a replaceable idle handler that
// first runs once the main window has painted, the standard error report, and
// the focus tracking that keeps each form's focused control current. It is
// every form's host (FormHost.h) and installs what screen readers see of the
// controls.
#pragma once

#include "FormHost.h"
#include "Types.h"

#include <QApplication>
#include <QPointer>
#include <functional>
#include <optional>

class TForm;

class TApplication : public QApplication, public TObject, public TFormHost {
    Q_OBJECT
public:
    // A display that cannot be reached ends the program with one line on
    // standard error and exit code 1 (DisplayGuard.h), not Qt's abort.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Starts reading the system's font configuration on a second thread, so
    // that it overlaps the connection to the display instead of following
    // it; the application object waits for it once it is connected. Call it
    // just before making the application object.
    static void ReadFontConfigurationAhead();
    // Asks Qt for the named windowing platform ("xcb", "wayland"); only
    // effective before the application object exists.
    static void RequestPlatform(const QByteArray& name);
    // Writes the rest of the environment the application object needs (GTK's
    // accessibility bridge kept off). A variable added to the environment
    // moves it, and a thread reading it meanwhile (the read-ahead threads:
    // the font configuration and the JPEG decoder read it) reads freed
    // memory: call it, and RequestPlatform, before any thread starts. The
    // application object writes it again, in place.
    static void PrepareEnvironment();
    // The windowing platform the program runs on.
    static String PlatformName();

    // The bytes of a resource compiled into the program; nothing when the
    // program holds no such resource.
    static std::optional<QByteArray> ReadResource(const String& path);
    // The icon of every window, from a compiled-in icon pixel file
    // (IconPixels.h); without a readable one the windows keep the platform's.
    void SetIconResource(const String& pixelsPath);
    // The desktop entry the program's windows belong to (without ".desktop").
    void SetDesktopFileName(const String& name);

    TForm* MainForm() const override;
    // The main window, on whose monitor the other windows open.
    void SetMainForm(TForm* form);
    TRect MainFormFrame() const override;

    // Shows the main form as it is stored (maximized here) and runs the loop
    // until the main form closes.
    int Run();
    void Terminate() override;

    // Runs whenever the loop has nothing left to do, from the main window's
    // first paint on. A handler that sets Done to false is called again at once.
    TIdleEvent OnIdle;

    // Runs call once the loop is free again, after what is already queued
    // (a paint asked for just before, say). Nothing runs if context is freed
    // first. An error inside goes to the standard error report.
    static void QueueCall(QObject* context, std::function<void()> call);

    void HandleException(const std::exception& e);
    bool notify(QObject* receiver, QEvent* event) override;

    void FormPainted(TForm* form) override;

private:
    void Idle();
    void FocusChanged(QWidget* old, QWidget* now);

    QPointer<TForm> mainForm_;  // reads null once the window is freed
    bool running_ = false;  // inside Run's message loop
    bool inIdle_ = false;
};

extern TApplication* Application;

// Installs the font substitutes for the face names the stored layouts use.
void InstallFontSubstitutes();
