#pragma once

// Tables answered from memory for the game's data loader: Resources.Load of a path among them
// gives a text asset whose text is that table. The resource lookup is the engine's, so the
// benchmarks that use these measure the reading and parsing.
#include <cstdio>
#include <map>
#include <string>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// The tables by resource path ("Tables/stages").
inline std::map<std::string, std::string>& BenchTables()
{
    static std::map<std::string, std::string> tables;
    return tables;
}

// The whole file, empty when it cannot be read.
inline std::string ReadBenchFile(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

namespace BenchTablesDetail
{
inline std::string& LastPath()
{
    static std::string path;
    return path;
}

inline MonoClass*& TextAssetClass()
{
    static MonoClass* klass = nullptr;
    return klass;
}

// Resources.Load: a text asset wrapper marked alive, whose text is the table of that path.
inline MonoObject* Resources_Load(MonoString* path, MonoObject*)
{
    char* utf8 = mono_string_to_utf8(path);
    LastPath() = utf8;
    mono_free(utf8);
    if (BenchTables().find(LastPath()) == BenchTables().end())
        return nullptr;
    MonoObject* asset = mono_object_new(mono_domain_get(), TextAssetClass());
    MonoClass* object = mono_class_get_parent(TextAssetClass());
    void* alive = (void*)1;
    mono_field_set_value(asset, mono_class_get_field_from_name(object, "cachedPtr"), &alive);
    return asset;
}

inline MonoString* TextAsset_GetText(MonoObject*)
{
    return mono_string_new(mono_domain_get(), BenchTables()[LastPath()].c_str());
}
}

// Binds Resources.Load and TextAsset.text to the tables, over the engine's bindings; call it once
// the runtime started and before a script first reads a table. False, with a message, when the
// engine image has no text asset class.
inline bool InstallBenchTables(MonoImage* engine)
{
    BenchTablesDetail::TextAssetClass() = engine != nullptr ? mono_class_from_name(engine, "KestoEngine", "TextAsset") : nullptr;
    if (BenchTablesDetail::TextAssetClass() == nullptr)
    {
        fprintf(stderr, "no TextAsset class in the engine assembly\n");
        return false;
    }
    RegisterInternalCall("KestoEngine.Resources::Load", (const void*)&BenchTablesDetail::Resources_Load);
    RegisterInternalCall("KestoEngine.TextAsset::get_text", (const void*)&BenchTablesDetail::TextAsset_GetText);
    return true;
}
