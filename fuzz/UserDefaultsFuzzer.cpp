// max_len: 4096
// A preferences file left by a previous run (or edited by hand): read by the user defaults on
// first use, its values looked up by type, changed and written back atomically. A file that
// does not parse is moved aside and the store starts empty.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Shell/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp")
        + "/kesto-fuzz-defaults-" + std::to_string(getpid());
    static const std::string path = folder + "/com.kesto.fuzz.plist";
    static bool made = false;
    if (!made)
        made = mkdir(folder.c_str(), 0700) == 0 || access(folder.c_str(), W_OK) == 0;
    if (FILE* file = fopen(path.c_str(), "wb"))
    {
        fwrite(data, 1, size, file);
        fclose(file);
    }
    unlink((path + ".corrupt").c_str());
    Platform::UserDefaults defaults(path);
    for (const std::string& key : defaults.AllKeys())
    {
        Platform::PlatformValue value = defaults.ValueForKey(key);
        value.GetObjCType();
        value.IsIntegral();
    }
    defaults.HasKey("score");
    defaults.SetInteger("score", 12);
    defaults.SetString("name", "fuzz");
    defaults.RemoveObjectForKey("unused");
    defaults.DictionaryRepresentation();
    defaults.Synchronize();
    defaults.Reload();
    defaults.ValueForKey("score");
    return 0;
}
