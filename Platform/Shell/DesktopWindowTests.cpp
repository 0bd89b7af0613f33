#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Platform/Shell/DesktopWindow.h"

namespace
{
    // Sets DISPLAY for one test and puts the old value back.
    class DisplayVariable
    {
    public:
        explicit DisplayVariable(const char* value)
        {
            const char* old = getenv("DISPLAY");
            m_Had = old != nullptr;
            if (m_Had)
                m_Old = old;
            if (value != nullptr)
                setenv("DISPLAY", value, 1);
            else
                unsetenv("DISPLAY");
        }
        ~DisplayVariable()
        {
            if (m_Had)
                setenv("DISPLAY", m_Old.c_str(), 1);
            else
                unsetenv("DISPLAY");
        }

    private:
        bool m_Had = false;
        std::string m_Old;
    };
}

// A display that cannot be opened says why: no DISPLAY at all, or the display tried and what the
// connection answered.
TEST(DesktopWindowTest, ADisplayThatCannotBeOpenedSaysWhy)
{
    if (Platform::DesktopWindow::IsDisplayOpen())
        GTEST_SKIP() << "a display is already open in this process";
    {
        DisplayVariable unset(nullptr);
        std::string failure;
        EXPECT_FALSE(Platform::DesktopWindow::OpenDisplay(&failure));
        EXPECT_EQ("DISPLAY is not set", failure);
    }
    {
        // No X server listens on this display number's socket.
        DisplayVariable absent(":59999");
        std::string failure;
        EXPECT_FALSE(Platform::DesktopWindow::OpenDisplay(&failure));
        EXPECT_NE(std::string::npos, failure.find("display \":59999\" did not accept the connection")) << failure;
        EXPECT_NE(std::string::npos, failure.find(" (")) << "the connection's error is named: " << failure;
    }
}
