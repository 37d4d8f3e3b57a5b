// The driver library loader against the stand-in libraries. Which library a
// process can reach is fixed when it starts (see fake/FakeHwlink.h), so each
// test runs only in the configuration it is about and skips elsewhere.
#include "LLHWLINK.h"
#include "TestAccess.h"
#include "fake/FakeHwlink.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class DriverLibraryTest : public ::testing::Test {
protected:
    // Whether the process was started with this library within reach (""
    // meaning none).
    static bool RunsWith(const char* variant) { return qgetenv(FakeHwlink::kVariantVariable) == variant; }

    void SetUp() override
    {
        savedCards = qgetenv(FakeHwlink::kCardsVariable);
        hadCards = qEnvironmentVariableIsSet(FakeHwlink::kCardsVariable);
        TestAccess::ForgetDriverLibrary();
    }
    void TearDown() override
    {
        TestAccess::ForgetDriverLibrary();
        if (hadCards)
            qputenv(FakeHwlink::kCardsVariable, savedCards);
        else
            qunsetenv(FakeHwlink::kCardsVariable);
    }

    QByteArray savedCards;
    bool hadCards = false;
};

TEST_F(DriverLibraryTest, WithoutTheLibraryNothingResolves)
{
    if (!RunsWith(""))
        GTEST_SKIP() << "a driver library is within reach";
    LLHWLINK::LoadDriverLibrary();
    EXPECT_FALSE(LLHWLINK::DriverLoaded);
    EXPECT_EQ(LLHWLINK::GetNumCards, nullptr);
    for (int i = 0; i < LLHWLINK::kEntryPointCount; ++i)
        EXPECT_EQ(TestAccess::DriverEntryPoint(i), nullptr) << LLHWLINK::kEntryPoints[i];
}

TEST_F(DriverLibraryTest, ResolvesEveryNameOfACompleteLibraryOnce)
{
    if (!RunsWith("complete"))
        GTEST_SKIP() << "needs the complete stand-in library";
    LLHWLINK::LoadDriverLibrary();
    ASSERT_TRUE(LLHWLINK::DriverLoaded);
    for (int i = 0; i < LLHWLINK::kEntryPointCount; ++i)
        EXPECT_NE(TestAccess::DriverEntryPoint(i), nullptr) << LLHWLINK::kEntryPoints[i];
    ASSERT_EQ(reinterpret_cast<void*>(LLHWLINK::GetNumCards), TestAccess::DriverEntryPoint(0));

    // The count is the library's answer, read at every call.
    for (const char* cards : {"3", "0", "-1"}) {
        qputenv(FakeHwlink::kCardsVariable, cards);
        EXPECT_EQ(LLHWLINK::GetNumCards(), std::stoi(cards));
    }

    // Once loaded, loading again resolves nothing again.
    LLHWLINK::GetNumCards = nullptr;
    LLHWLINK::LoadDriverLibrary();
    EXPECT_EQ(LLHWLINK::GetNumCards, nullptr);
}

TEST_F(DriverLibraryTest, AnIncompleteLibraryIsNotLoadedButWhatItHasResolves)
{
    if (!RunsWith("partial"))
        GTEST_SKIP() << "needs the partial stand-in library";
    const std::set<std::string> lacks(std::begin(FakeHwlink::kPartialLacks), std::end(FakeHwlink::kPartialLacks));
    // Each try after a failed load resolves everything again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LLHWLINK::GetNumCards = nullptr;
        LLHWLINK::LoadDriverLibrary();
        EXPECT_FALSE(LLHWLINK::DriverLoaded);
        ASSERT_NE(LLHWLINK::GetNumCards, nullptr) << "attempt " << attempt;
        for (int i = 0; i < LLHWLINK::kEntryPointCount; ++i)
            EXPECT_EQ(TestAccess::DriverEntryPoint(i) == nullptr, lacks.count(LLHWLINK::kEntryPoints[i]) == 1)
                << LLHWLINK::kEntryPoints[i];
    }
    qputenv(FakeHwlink::kCardsVariable, "2");
    EXPECT_EQ(LLHWLINK::GetNumCards(), 2);
}

}  // namespace
