// max_len: 4096
// The game's save path on the embedded runtime: the save file's bytes deciphered, decoded as
// JSON and read member by member into the save data (SaveData.Read of the game's assembly).
// The first input byte chooses the form of the rest: even, the enciphered file as it lies on
// disk; odd, the plain JSON text, enciphered with the game's key first so the reader sees it.
// Every managed exception is an expected refusal; a crash or hang is the finding.
#include <cstdlib>
#include <cstring>
#include <string>
#include "fuzz/GameScriptsFuzzing.h"
#include "Runtime/Mono/MonoIncludes.h"

extern "C" const char* __asan_default_options() { return "replace_intrin=0:leak_check_at_exit=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libmonosgen-2.0.so\n"; }

namespace
{
MonoMethod* s_Read = nullptr;
MonoMethod* s_Encrypt = nullptr;

bool StartScripts()
{
    MonoManager* manager = StartGameScriptsForFuzzing();
    if (manager == nullptr)
        return false;
    MonoClass* saveData = manager->FindClass("", "SaveData");
    MonoClass* store = manager->FindClass("", "SaveFileStore");
    if (saveData == nullptr || store == nullptr)
        return false;
    s_Read = mono_class_get_method_from_name(saveData, "Read", 2);
    s_Encrypt = mono_class_get_method_from_name(store, "Encrypt", 1);
    return s_Read != nullptr && s_Encrypt != nullptr;
}

MonoArray* ManagedBytes(const uint8_t* data, size_t size)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    if (size > 0)
        memcpy(mono_array_addr(array, uint8_t, 0), data, size);
    return array;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!StartScripts())
    {
        fprintf(stderr, "SaveFileFuzzer: the game's assembly could not be loaded\n");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    MonoObject* exception = nullptr;
    MonoArray* bytes = ManagedBytes(data + 1, size - 1);
    if (data[0] & 1)
    {
        void* encryptArgs[] = { bytes };
        MonoObject* enciphered = mono_runtime_invoke(s_Encrypt, nullptr, encryptArgs, &exception);
        if (exception != nullptr || enciphered == nullptr)
            return 0;
        bytes = reinterpret_cast<MonoArray*>(enciphered);
    }
    void* readArgs[] = { bytes, nullptr };
    mono_runtime_invoke(s_Read, nullptr, readArgs, &exception);
    return 0;
}
