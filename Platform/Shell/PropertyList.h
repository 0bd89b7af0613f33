#pragma once

#include "Platform/Shell/AtomicFile.h"
#include "Platform/Shell/PlatformValue.h"
#include <string>

namespace Platform
{
    // The XML property-list subset: dict, array, key, string, integer, real, true, false, data
    // (base64) and date. Integers read as 'q' numbers, reals as 'd', booleans as 'c'.
    // The reader takes untrusted bytes: any fault gives false and a message in error.
    bool ParsePropertyList(const std::string& text, PlatformValue& out, std::string& error);
    std::string WritePropertyList(const PlatformValue& root);

    // Reads a property-list file; false (with the reason) when the file is missing or broken.
    bool ReadPropertyListFile(const std::string& path, PlatformValue& out, std::string& error);
}
