// Runs the suite inside one application object on the offscreen platform.
#include "Application.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    RegisterAllClasses();
    ::testing::AddGlobalTestEnvironment(new SeamEnvironment);
    return RUN_ALL_TESTS();
}
