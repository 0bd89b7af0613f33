// max_len: 4096
// A property list from outside (the application bundle's settings, a preferences file): the
// XML subset the shell reads, parsed, written back and parsed again (the round trip must hold),
// then read as device settings (screens, capabilities, the input session's steps).
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Platform::PlatformValue value;
    std::string error;
    if (!Platform::ParsePropertyList(text, value, error))
        return 0;
    const std::string written = Platform::WritePropertyList(value);
    Platform::PlatformValue again;
    if (!Platform::ParsePropertyList(written, again, error) || Platform::WritePropertyList(again) != written)
    {
        fprintf(stderr, "a parsed property list does not read back: %s\n", error.c_str());
        abort();
    }
    Platform::PlatformSettings settings;
    Platform::ApplyPlatformSettings(value, settings);
    return 0;
}
