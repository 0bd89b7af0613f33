// max_len: 4096
// A data folder's "mainData" as the player reads it before the engine starts: the product name of
// its player settings, then the user folder name made of it, which must stay one safe folder name
// whatever the bytes held.
#include <cstring>
#include "fuzz/FuzzSupport.h"
#include "Platform/Shell/UserFolders.h"
#include "Runtime/Misc/StoredProductName.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    EngineString name;
    ReadStoredProductName(source, name);
    const std::string folder = PlatformShell::MakeProductFolderName(std::string(name.c_str(), name.size()));
    if (folder.empty() || folder.size() > 100 || folder == "." || folder == ".." || folder.find('/') != std::string::npos ||
        std::memchr(folder.data(), 0, folder.size()) != nullptr || folder[0] == '.' || folder[0] == ' ')
        __builtin_trap();
    return 0;
}
