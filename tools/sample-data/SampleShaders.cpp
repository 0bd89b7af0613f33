/*
 * Builds shader assets from texts compiled into the program and lists them by name in the script
 * mapper. The shaders passed in are listed first, then each table entry is looked up by path and,
 * if found, made, queued for writing and listed. Without a mapper the assets are still made and
 * queued.
 */
#include "SampleShaders.h"

#include <cstdio>
#include <string>
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-common/BuiltinShaders.h"

namespace
{
    const int kFirstShaderLocalID = 1200;

    struct SampleShader
    {
        const char* file;
        const char* name;
    };
    const SampleShader kSampleShaders[] = {
        { "UnlitColor.shader", "Sample/Unlit Color" },
    };
}

const BuiltinShaderText* FindSampleShaderText(const std::string& file)
{
    for (size_t i = 0; i < kSampleShaderTextCount; ++i)
        if (file == kSampleShaderTexts[i].file)
            return &kSampleShaderTexts[i];
    fprintf(stderr, "KestoSampleData: no sample shader %s\n", file.c_str());
    return nullptr;
}

Shader* MakeSampleShaderFromFile(const std::string& file, const char* name)
{
    const BuiltinShaderText* text = FindSampleShaderText(file);
    // The length is passed along, so the text isn't cut at a zero byte.
    return text != nullptr ? MakeShaderAsset(std::string(text->text, text->length), name, false) : nullptr;
}

void AddSampleShaderToMapper(Shader* shader, const char* name, std::vector<ObjectToWrite>& objects)
{
    if (ScriptMapper* mapper = FindScriptMapper(objects))
        if (shader != nullptr)
            mapper->AddShader(shader, EngineString(name));
}

void AddSampleShaders(const std::vector<Shader*>& existing, std::vector<ObjectToWrite>& objects)
{
    ScriptMapper* mapper = FindScriptMapper(objects);
    // These are listed but not queued, so they get no local ID from this function.
    for (Shader* shader : existing)
        if (shader != nullptr && mapper != nullptr)
            mapper->AddShader(shader, EngineString(shader->NamedObject::GetName()));
    int localID = kFirstShaderLocalID;
    for (const SampleShader& sample : kSampleShaders)
    {
        Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/") + sample.file, sample.name);
        // A shader that couldn't be made uses up no ID; the next one made takes it, starting from
        // 1200.
        if (shader == nullptr)
            continue;
        objects.push_back({ shader, localID++ });
        if (mapper != nullptr)
            mapper->AddShader(shader, EngineString(sample.name));
    }
}
