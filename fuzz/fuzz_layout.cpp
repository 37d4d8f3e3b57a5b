// The stored-layout reader, reading arbitrary bytes into a form whose handler
// table offers a few handlers. ELayoutError is the reader's answer to a bad
// layout; any other exception, a crash or a leak is a finding.
#include "Application.h"
#include "Form.h"
#include "FuzzSupport.h"
#include "LayoutReader.h"
#include "Registration.h"
#include "ToolkitRegistration.h"

#include <QCoreApplication>
#include <QEvent>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication<TApplication>();
    RegisterToolkitClasses();
    RegisterSetupControls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        TForm form(nullptr);
        form.SetName(QStringLiteral("F"));
        THandlerTable& h = form.Handlers();
        h.Notify[QStringLiteral("Clicked")] = [](TObject*) {};
        h.Notify[QStringLiteral("Changed")] = [](TObject*) {};
        h.KeyPress[QStringLiteral("KeyPressed")] = [](TObject*, char& key) { key = 0; };
        try {
            TLayoutReader(&form, form.Handlers()).Read(Bytes(data, size));
        } catch (const ELayoutError&) {}
    }
    // Whatever the form handed to deleteLater goes now, so every input starts
    // from the same state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
