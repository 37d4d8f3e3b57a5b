// The help document's RTF reader into a rich-text document. The reader
// promises never to throw, so any exception, like any crash, is a finding;
// libFuzzer's -timeout catches work that is not linear in the input.
#include "FuzzSupport.h"
#include "RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication<QGuiApplication>();  // fonts need the GUI application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument doc;
    ReadRtf(Bytes(data, size), doc);
    (void)doc.toPlainText();
    return 0;
}
