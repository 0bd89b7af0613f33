#include "Runtime/Serialize/ConsoleCaptureTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

ConsoleCapture::ConsoleCapture() : m_Capturing(true)
{
    fflush(stdout);
    ::testing::internal::CaptureStdout();
}

ConsoleCapture::~ConsoleCapture()
{
    Finish();
}

const std::string& ConsoleCapture::Finish()
{
    if (m_Capturing)
    {
        fflush(stdout);
        m_Text = ::testing::internal::GetCapturedStdout();
        m_Capturing = false;
    }
    return m_Text;
}
