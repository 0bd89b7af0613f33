// max_len: 4096
// The game's JSON codec on the embedded runtime (JsonCodec of the game's assembly): the input as
// UTF-8 text decoded; a tree that decodes is encoded, and that text must decode and encode again
// to the same text: the writer writes only what its reader reads back. A managed exception from
// the first decode is an expected refusal; one from the writer, a text that does not read back,
// a crash or a hang is the finding.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fuzz/GameScriptsFuzzing.h"
#include "Runtime/Mono/MonoIncludes.h"

extern "C" const char* __asan_default_options() { return "replace_intrin=0:leak_check_at_exit=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libmonosgen-2.0.so\n"; }

namespace
{
MonoMethod* s_Decode = nullptr;
MonoMethod* s_Encode = nullptr;

bool StartScripts()
{
    MonoManager* manager = StartGameScriptsForFuzzing();
    if (manager == nullptr)
        return false;
    MonoClass* codec = manager->FindClass("", "JsonCodec");
    if (codec == nullptr)
        return false;
    s_Decode = mono_class_get_method_from_name(codec, "Decode", 1);
    s_Encode = mono_class_get_method_from_name(codec, "Encode", 1);
    return s_Decode != nullptr && s_Encode != nullptr;
}

// The text the writer gives for a tree; aborts when the writer raises.
std::string Encode(MonoObject* tree)
{
    MonoObject* exception = nullptr;
    void* args[] = { tree };
    MonoObject* text = mono_runtime_invoke(s_Encode, nullptr, args, &exception);
    if (exception != nullptr || text == nullptr)
    {
        fprintf(stderr, "JsonCodecFuzzer: the writer refused a decoded tree\n");
        abort();
    }
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result(utf8);
    mono_free(utf8);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!StartScripts())
    {
        fprintf(stderr, "JsonCodecFuzzer: the game's assembly could not be loaded\n");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MonoObject* exception = nullptr;
    MonoString* text = mono_string_new_len(mono_domain_get(), reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    void* decodeArgs[] = { text };
    MonoObject* tree = mono_runtime_invoke(s_Decode, nullptr, decodeArgs, &exception);
    if (exception != nullptr)
        return 0;
    const std::string first = Encode(tree);
    MonoString* again = mono_string_new_len(mono_domain_get(), first.data(), static_cast<unsigned>(first.size()));
    void* againArgs[] = { again };
    MonoObject* reread = mono_runtime_invoke(s_Decode, nullptr, againArgs, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "JsonCodecFuzzer: the writer's text does not decode: %s\n", first.c_str());
        abort();
    }
    const std::string second = Encode(reread);
    if (second != first)
    {
        fprintf(stderr, "JsonCodecFuzzer: the writer's text does not read back:\n%s\n%s\n", first.c_str(), second.c_str());
        abort();
    }
    return 0;
}
