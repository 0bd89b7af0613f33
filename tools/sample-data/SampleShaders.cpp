#include "SampleShaders.h"

#include <cstdio>
#include <string>
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-builder/BuiltinShaders.h"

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

    bool ReadText(const std::string& path, std::string& text)
    {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            fprintf(stderr, "KestoSampleData: cannot read %s\n", path.c_str());
            return false;
        }
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
        return true;
    }

}

Shader* MakeSampleShaderFromFile(const std::string& path, const char* name)
{
    std::string text;
    if (!ReadText(path, text))
        return nullptr;
    return MakeShaderAsset(text, name, false);
}

void AddSampleShaderToMapper(Shader* shader, const char* name, std::vector<TestObjectToWrite>& objects)
{
    if (ScriptMapper* mapper = FindScriptMapper(objects))
        if (shader != nullptr)
            mapper->AddShader(shader, EngineString(name));
}

void AddSampleShaders(const char* sourceFolder, const std::vector<Shader*>& existing, std::vector<TestObjectToWrite>& objects)
{
    ScriptMapper* mapper = FindScriptMapper(objects);
    for (Shader* shader : existing)
        if (shader != nullptr && mapper != nullptr)
            mapper->AddShader(shader, EngineString(shader->NamedObject::GetName()));
    int localID = kFirstShaderLocalID;
    for (const SampleShader& sample : kSampleShaders)
    {
        Shader* shader = MakeSampleShaderFromFile(std::string(sourceFolder) + "/Shaders/" + sample.file, sample.name);
        if (shader == nullptr)
            continue;
        objects.push_back({ shader, localID++ });
        if (mapper != nullptr)
            mapper->AddShader(shader, EngineString(sample.name));
    }
}
