// The program's main window as the program shows it: on a 1280 x 1024
// screen, its circles prepared by their first paint (the menus built).
#pragma once

#include "BoardHighlight.h"
#include "TestSupport.h"
#include "template.h"

#include <memory>

class ShownMainWindowTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        Seam().screen = {1280, 1024};
        form = std::make_unique<TMainForm>(nullptr);
        form->ShowWindow();
        // The first paint prepares the circles, the last of them last.
        ASSERT_TRUE(WaitUntil([this] { return Circle("PowerSelHighlight")->BoardMenu() != nullptr; }));
    }
    void TearDown() override
    {
        form.reset();
        SeamTest::TearDown();
    }
    TBoardHighlight* Circle(const char* name) { return form->Field<TBoardHighlight>(name); }

    std::unique_ptr<TMainForm> form;
};
