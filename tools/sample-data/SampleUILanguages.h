#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The UI sample's language files, "English" and "Deutsch": text assets in mainData, loadable as
// resources under their language names (the path the kit's text catalog asks for), and
// "Sample UI Text", whose script translates three keys with them, switches the language and
// translates again.
bool AddSampleUILanguages(MonoManager& scripting, const char* scriptsAssembly, std::vector<ObjectToWrite>& mainData,
    int32_t& localID);
