// max_len: 4096
// A language file of the UI kit, read by the kit's own reader (UITextReader.ReadDictionary over
// the file's bytes) on the embedded runtime, as the text catalog reads the language it loads.
// Any input must read to an end without a managed exception.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"

// The runtime's thread-stack copy trips the memcpy interceptor; its own leaks are not ours. The
// runtime lives until the process ends, so what it holds at exit is not checked.
extern "C" const char* __asan_default_options() { return "replace_intrin=0:leak_check_at_exit=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libmonosgen-2.0.so\n"; }

namespace
{
MonoClass* s_Reader = nullptr;
MonoMethod* s_Constructor = nullptr;
MonoMethod* s_ReadDictionary = nullptr;

bool StartReader()
{
    const std::string managed = std::string(KESTO_FUZZ_BUILD_DIR) + "/Data/Managed";
    setenv("MONO_CRASH_NOFILE", "1", 1);
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    dynamic_array<EngineString> folders;
    folders.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(folders, folders[0]))
        return false;
    MonoDomain* domain = mono_domain_get();
    if (mono_domain_assembly_open(domain, (managed + "/KestoEngine.dll").c_str()) == nullptr)
        return false;
    MonoAssembly* kit = mono_domain_assembly_open(domain, (managed + "/Assembly-CSharp-firstpass.dll").c_str());
    s_Reader = kit != nullptr ? mono_class_from_name(mono_assembly_get_image(kit), "", "UITextReader") : nullptr;
    if (s_Reader == nullptr)
        return false;
    MonoMethodDesc* desc = mono_method_desc_new(":.ctor(byte[])", false);
    s_Constructor = mono_method_desc_search_in_class(desc, s_Reader);
    mono_method_desc_free(desc);
    s_ReadDictionary = mono_class_get_method_from_name(s_Reader, "ReadDictionary", 0);
    return s_Constructor != nullptr && s_ReadDictionary != nullptr;
}

void FailOnException(MonoObject* exception, const char* step)
{
    if (exception == nullptr)
        return;
    char* text = mono_string_to_utf8(mono_object_to_string(exception, nullptr));
    fprintf(stderr, "LanguageFileFuzzer: %s threw %s\n", step, text);
    abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!StartReader())
    {
        fprintf(stderr, "LanguageFileFuzzer: the UI kit's reader could not be loaded\n");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MonoDomain* domain = mono_domain_get();
    MonoArray* bytes = mono_array_new(domain, mono_get_byte_class(), size);
    if (size > 0)
        memcpy(mono_array_addr(bytes, uint8_t, 0), data, size);
    MonoObject* reader = mono_object_new(domain, s_Reader);
    void* arguments[] = { bytes };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(s_Constructor, reader, arguments, &exception);
    FailOnException(exception, "the constructor");
    MonoObject* entries = mono_runtime_invoke(s_ReadDictionary, reader, nullptr, &exception);
    FailOnException(exception, "ReadDictionary");
    if (entries == nullptr)
        abort();
    return 0;
}
