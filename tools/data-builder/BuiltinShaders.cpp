/*
 * Makes the built-in shader objects from their source files and pairs each with its local ID. Two
 * tables drive it: the hidden shaders are made on the spot by MakeSampleBuiltinShaders, while
 * those a game names by text go through FindSampleBuiltinShader, which hands out the same object
 * again. MakeSampleBuiltinShaders also lists them in the script mapper among mainData.
 */
#include "tools/sample-data/SampleBuiltinShaders.h"

#include <string>
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    struct BuiltinShader
    {
        int32_t localID;
        const char* file;
        const char* name;
    };
    // Local IDs and file names as the built-in resource table lists them.
    const BuiltinShader kBuiltinShaders[] = {
        { 60, "Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur" },
        { 61, "Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture" },
        { 62, "Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture" },
        { 63, "Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting" },
        { 64, "Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows" },
        { 65, "Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals" },
        { 66, "Internal-BlitCopy.shader", "Hidden/BlitCopy" },
        { 67, "Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated" },
        { 68, "Internal-Clear.shader", "Hidden/Internal-Clear" },
        { 102, "Internal-Flare.shader", "Hidden/Internal-Flare" },
        { 105, "Internal-Halo.shader", "Hidden/Internal-Halo" },
        { 9000, "Internal-GUITextureClip.shader", "Hidden/Internal-GUITextureClip" },
        { 9001, "Internal-GUITextureClipText.shader", "Hidden/Internal-GUITextureClipText" },
        { 9002, "Internal-GUITexture.shader", "Hidden/Internal-GUITexture" },
        { 9003, "Internal-GUITextureBlit.shader", "Hidden/Internal-GUITextureBlit" },
    };
    // The shaders a game names by text (Shader.Find, the default material); a game's own shader
    // of the same name keeps its place in the script mapper.
    const BuiltinShader kNamedShaders[] = {
        { 7, "Normal-Diffuse.shader", "Diffuse" },
        { 20, "Alpha-Diffuse.shader", "Transparent/Diffuse" },
        { 3, "Normal-VertexLit.shader", "VertexLit" },
    };

    // Walks the name list of every script mapper among the objects and compares the names exactly;
    // entries without an object are skipped. False also when there is no mapper at all.
    bool MapperHasShader(const std::vector<TestObjectToWrite>& objects, const char* name)
    {
        for (const TestObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->GetInstanceClassID() == ScriptMapper::GetClassIDStatic())
                for (const auto& listed : static_cast<ScriptMapper*>(entry.object)->GetShaders().GetObjectToName())
                    if (listed.second == name)
                        return true;
        return false;
    }
}

Shader* FindSampleBuiltinShader(const char* sourceFolder, const char* name)
{
    // Instance IDs, one slot for each row of kNamedShaders, and not pointers: if a shader has been
    // destroyed since, the lookup by ID gives null and it is made again.
    static int32_t s_Made[sizeof(kNamedShaders) / sizeof(kNamedShaders[0])] = {};
    for (size_t i = 0; i < sizeof(kNamedShaders) / sizeof(kNamedShaders[0]); ++i)
    {
        if (std::string(kNamedShaders[i].name) != name)
            continue;
        Shader* shader = static_cast<Shader*>(Object::FindByInstanceID(s_Made[i]));
        if (shader == nullptr)
            shader = MakeSampleShaderFromFile(std::string(sourceFolder) + "/Shaders/Builtin/" + kNamedShaders[i].file, kNamedShaders[i].name);
        // A shader that could not be made leaves 0, so the next call tries again.
        s_Made[i] = shader != nullptr ? shader->GetInstanceID() : 0;
        return shader;
    }
    return nullptr;
}

// Only the shaders named by text are searched: "Diffuse" gives 7, while "Hidden/BlitCopy" gives 0
// although it is stored under 66.
int32_t GetSampleBuiltinShaderLocalID(const char* name)
{
    for (const BuiltinShader& entry : kNamedShaders)
        if (std::string(entry.name) == name)
            return entry.localID;
    return 0;
}

std::vector<TestObjectToWrite> MakeSampleBuiltinShaders(const char* sourceFolder, std::vector<TestObjectToWrite>& mainData)
{
    std::vector<TestObjectToWrite> shaders;
    for (const BuiltinShader& entry : kBuiltinShaders)
    {
        // Made with the file name, while the mapper gets the shader's own name: row 66 is made as
        // Internal-BlitCopy.shader and listed as Hidden/BlitCopy.
        Shader* shader = MakeSampleShaderFromFile(std::string(sourceFolder) + "/Shaders/Builtin/" + entry.file, entry.file);
        if (shader == nullptr)
            continue;
        shaders.push_back({ shader, entry.localID });
        AddSampleShaderToMapper(shader, entry.name, mainData);
    }
    for (const BuiltinShader& entry : kNamedShaders)
    {
        // Fetched through the same function as a shader asked for earlier, so whoever already
        // holds it and the stored resource share one object.
        Shader* shader = FindSampleBuiltinShader(sourceFolder, entry.name);
        if (shader == nullptr)
            continue;
        shaders.push_back({ shader, entry.localID });
        // Decides the mapper entry only; the built-in shader is returned with its local ID even
        // when the game has its own of that name.
        if (!MapperHasShader(mainData, entry.name))
            AddSampleShaderToMapper(shader, entry.name, mainData);
    }
    return shaders;
}
