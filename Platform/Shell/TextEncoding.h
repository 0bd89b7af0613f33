#pragma once

#include <string>

namespace Platform
{
    // Appends the code point as UTF-8 (one to four bytes).
    void AppendUTF8(std::string& out, unsigned long codepoint);
}
