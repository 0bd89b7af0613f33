/*
 * Makes shader objects from the texts built into the program and finds them again by declared
 * name. A fixed table gives each shader its text, object name and local ID, and a parallel array
 * remembers the instance made for each row. Lookups and script mapper listing go through
 * GetBuiltinShaders, which makes whatever does not exist yet, so the first of these calls pays for
 * parsing them. That function hands out one shared vector without locking, refilled on every call.
 */
#include "tools/data-common/BuiltinShaders.h"

#include <cstdio>
#include <cstring>
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // A row ties a text, found by its file name, to the ID and name its object is written under.
    struct BuiltinShader
    {
        int32_t localID;
        const char* file;
        // The object's name: the file's for the hidden ones the built-in resource table finds by
        // file, the declared one for those a game names.
        const char* objectName;
    };
    // Local IDs and file names as the built-in resource table lists them, then the three a game
    // names by text, the terrain's and the trees'.
    const BuiltinShader kBuiltinShaders[] = {
        { 60, "Shadow-ScreenBlur.shader", "Shadow-ScreenBlur.shader" },
        { 61, "Camera-DepthTexture.shader", "Camera-DepthTexture.shader" },
        { 62, "Camera-DepthNormalTexture.shader", "Camera-DepthNormalTexture.shader" },
        { 63, "Internal-PrePassLighting.shader", "Internal-PrePassLighting.shader" },
        { 64, "Internal-PrePassCollectShadows.shader", "Internal-PrePassCollectShadows.shader" },
        { 65, "Internal-CombineDepthNormals.shader", "Internal-CombineDepthNormals.shader" },
        { 66, "Internal-BlitCopy.shader", "Internal-BlitCopy.shader" },
        { 67, "Shadow-ScreenBlurRotated.shader", "Shadow-ScreenBlurRotated.shader" },
        { 68, "Internal-Clear.shader", "Internal-Clear.shader" },
        { 102, "Internal-Flare.shader", "Internal-Flare.shader" },
        { 105, "Internal-Halo.shader", "Internal-Halo.shader" },
        { 9000, "Internal-GUITextureClip.shader", "Internal-GUITextureClip.shader" },
        { 9001, "Internal-GUITextureClipText.shader", "Internal-GUITextureClipText.shader" },
        { 9002, "Internal-GUITexture.shader", "Internal-GUITexture.shader" },
        { 9003, "Internal-GUITextureBlit.shader", "Internal-GUITextureBlit.shader" },
        { 7, "Normal-Diffuse.shader", "Diffuse" },
        { 20, "Alpha-Diffuse.shader", "Transparent/Diffuse" },
        { 3, "Normal-VertexLit.shader", "VertexLit" },
        { 10101, "Font.shader", "Font.shader" },
        { 10500, "TerrainSplat-FirstPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" },
        { 10501, "TerrainSplat-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" },
        { 10502, "TerrainDetail-BillboardWaving.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" },
        { 10503, "TerrainDetail-VertexLit.shader", "Hidden/TerrainEngine/Details/Vertexlit" },
        { 10504, "TerrainDetail-Waving.shader", "Hidden/TerrainEngine/Details/WavingDoublePass" },
        { 10505, "TerrainTree-Billboard.shader", "Hidden/TerrainEngine/BillboardTree" },
        { 10506, "TreeSoftOcclusion-Bark.shader", "Nature/Soft Occlusion Bark" },
        { 10507, "TreeSoftOcclusion-Leaves.shader", "Nature/Soft Occlusion Leaves" },
        { 10508, "TreeSoftOcclusion-BarkBillboard.shader", "Hidden/Nature/Soft Occlusion Bark Billboard" },
        { 10509, "TreeSoftOcclusion-LeavesBillboard.shader", "Hidden/Nature/Soft Occlusion Leaves Billboard" },
    };
    // Also sizes s_Made, which matches the table by index alone, so a new row gets its slot by
    // itself.
    const size_t kBuiltinShaderCount = sizeof(kBuiltinShaders) / sizeof(kBuiltinShaders[0]);

    // Instance IDs of the made shaders, by the table's order.
    int32_t s_Made[kBuiltinShaderCount] = {};
}

// The result points into the static table, so it needs no freeing. A null file ends the loop
// before the first comparison.
const BuiltinShaderText* FindBuiltinShaderText(const char* file)
{
    for (size_t i = 0; file != nullptr && i < kBuiltinShaderTextCount; ++i)
        if (strcmp(kBuiltinShaderTexts[i].file, file) == 0)
            return &kBuiltinShaderTexts[i];
    return nullptr;
}

Shader* MakeShaderAsset(const std::string& text, const char* name, bool parse)
{
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    if (shader == nullptr)
        return nullptr;
    shader->Reset();
    shader->SetName(name);
    // The length is passed along, so the script's size does not depend on a terminating zero.
    const EngineString script(text.c_str(), text.size());
    if (parse)
        shader->SetScript(script, false);
    else
        shader->SetScriptUnchecked(script);
    return shader;
}

// The reference stays good, but its contents are cleared and rebuilt by every call, including
// those made through the lookups below. A caller walking the list must not call them inside its
// loop.
const std::vector<ObjectToWrite>& GetBuiltinShaders()
{
    static std::vector<ObjectToWrite> s_Shaders;
    s_Shaders.clear();
    for (size_t i = 0; i < kBuiltinShaderCount; ++i)
    {
        const BuiltinShader& entry = kBuiltinShaders[i];
        // Looked up by instance ID rather than kept as a pointer, so a shader destroyed in the
        // meantime comes back null and is made again.
        Shader* shader = static_cast<Shader*>(Object::FindByInstanceID(s_Made[i]));
        if (shader == nullptr)
        {
            const BuiltinShaderText* text = FindBuiltinShaderText(entry.file);
            if (text == nullptr)
            {
                fprintf(stderr, "built-in resources: no text of %s is built in\n", entry.file);
                // The slot stays as it was, so the next call tries this row again and prints the
                // message again.
                continue;
            }
            // Parsed at once because the lookups compare declared names.
            shader = MakeShaderAsset(std::string(text->text, text->length), entry.objectName, true);
            s_Made[i] = shader != nullptr ? shader->GetInstanceID() : 0;
        }
        // A row that failed is skipped, so positions here may differ from the table's; the local
        // ID travels with the object instead.
        if (shader != nullptr)
            s_Shaders.push_back({ shader, entry.localID });
    }
    return s_Shaders;
}

// Matches the name declared in the shader's text, not the object name: "Hidden/BlitCopy" is found,
// "Internal-BlitCopy.shader" is not. The first match in table order wins.
Shader* FindBuiltinShader(const char* name)
{
    for (const ObjectToWrite& entry : GetBuiltinShaders())
        if (name != nullptr && static_cast<Shader*>(entry.object)->GetDeclaredName() == name)
            return static_cast<Shader*>(entry.object);
    return nullptr;
}

// "Diffuse" gives 7. No row uses 0, which leaves it free to mean not found.
int32_t GetBuiltinShaderLocalID(const char* name)
{
    for (const ObjectToWrite& entry : GetBuiltinShaders())
        if (name != nullptr && static_cast<Shader*>(entry.object)->GetDeclaredName() == name)
            return entry.localID;
    return 0;
}

void ListBuiltinShaders(ScriptMapper& mapper)
{
    for (const ObjectToWrite& entry : GetBuiltinShaders())
    {
        Shader& shader = *static_cast<Shader*>(entry.object);
        const EngineString& name = shader.GetDeclaredName();
        bool listed = false;
        // The mapper's names are read afresh for each shader, so those added earlier in this loop
        // count as known too.
        for (const auto& known : mapper.GetShaders().GetObjectToName())
            listed = listed || known.second == name;
        // A shader without a declared name is left out, as no text could find it.
        if (!listed && !name.empty())
            mapper.AddShader(&shader, name);
    }
}

ScriptMapper* FindScriptMapper(const std::vector<ObjectToWrite>& objects)
{
    // The first mapper wins and null entries are passed over. The class ID must match exactly,
    // which is what makes the cast below valid.
    for (const ObjectToWrite& entry : objects)
        if (entry.object != nullptr && entry.object->GetInstanceClassID() == ScriptMapper::GetClassIDStatic())
            return static_cast<ScriptMapper*>(entry.object);
    return nullptr;
}

// Without a mapper in mainData nothing is listed, yet the shaders are still returned. The mapper
// gets the same instances as the returned list, since both come from GetBuiltinShaders.
const std::vector<ObjectToWrite>& MakeBuiltinShaders(std::vector<ObjectToWrite>& mainData)
{
    if (ScriptMapper* mapper = FindScriptMapper(mainData))
        ListBuiltinShaders(*mapper);
    return GetBuiltinShaders();
}
