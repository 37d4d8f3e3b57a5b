// Runs the suite inside one application object on the offscreen platform.
#include "Application.h"
#include "Form.h"
#include "TestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    RegisterAllClasses();
    ::testing::AddGlobalTestEnvironment(new SeamEnvironment);
    const int result = RUN_ALL_TESTS();
    // Every form enters the program's list of forms, so the leak check at
    // exit would count one never freed as still in use: name them here.
    if (!TForm::Forms().empty()) {
        for (const TForm* form : TForm::Forms())
            std::fprintf(stderr, "a window never freed: \"%s\" (%s)\n", qPrintable(form->Caption()),
                         form->metaObject()->className());
        return 1;
    }
    return result;
}
