/*
 * Turns built-in shader parameter names into indices, and keeps the starting values and shader
 * locations stored under them. A name's position in the arrays at the top is its index; Initialize
 * copies names and aliases into five tables sorted by name, which the Find functions search. The
 * tables are shared by the whole process, built on the first lookup and kept until Cleanup.
 * BuiltinShaderParamIndices uses the same lookups to record where a shader expects its per-draw
 * parameters.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Position is meaning here: "_Object2World" is third, so its lookup gives 2 and
    // SetPerDrawMatrix fills mat[2]. Inserting or reordering names shifts the indices after them.
    const char* const kPerDrawMatrixNames[] = {
        "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
        "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
        "glstate_matrix_texture0", "glstate_matrix_texture1", "glstate_matrix_texture2",
        "glstate_matrix_texture3", "glstate_matrix_texture4", "glstate_matrix_texture5",
        "glstate_matrix_texture6", "glstate_matrix_texture7", "_glesNormalMatrix",
    };
    const char* const kPerDrawVectorNames[] = {
        "kesto_Scale",
    };
    // The lights come in runs of eight: colours at 0 to 7, positions at 8 to 15, spot directions
    // at 16 to 23 and attenuation at 24 to 31. kVectorAliases repeats some of these indices as
    // plain numbers, so a name moved here needs its alias changed too.
    const char* const kVectorNames[] = {
        "kesto_LightColor0", "kesto_LightColor1", "kesto_LightColor2", "kesto_LightColor3",
        "kesto_LightColor4", "kesto_LightColor5", "kesto_LightColor6", "kesto_LightColor7",
        "kesto_LightPosition0", "kesto_LightPosition1", "kesto_LightPosition2", "kesto_LightPosition3",
        "kesto_LightPosition4", "kesto_LightPosition5", "kesto_LightPosition6", "kesto_LightPosition7",
        "glstate_light0_spotDirection", "glstate_light1_spotDirection", "glstate_light2_spotDirection",
        "glstate_light3_spotDirection", "glstate_light4_spotDirection", "glstate_light5_spotDirection",
        "glstate_light6_spotDirection", "glstate_light7_spotDirection", "kesto_LightAtten0",
        "kesto_LightAtten1", "kesto_LightAtten2", "kesto_LightAtten3", "kesto_LightAtten4",
        "kesto_LightAtten5", "kesto_LightAtten6", "kesto_LightAtten7", "glstate_lightmodel_ambient",
        "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams",
        "_ZBufferParams", "_LightPositionRange", "kesto_Ambient", "kesto_LightmapFade", "_ShadowOffsets0",
        "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3", "_LightShadowData", "kesto_LightShadowBias",
        "_LightSplitsNear", "_LightSplitsFar", "kesto_ShadowSplitSpheres0", "kesto_ShadowSplitSpheres1",
        "kesto_ShadowSplitSpheres2", "kesto_ShadowSplitSpheres3", "kesto_ShadowSplitSqRadii",
        "kesto_ShadowFadeCenterAndType", "kesto_SHAr", "kesto_SHAg", "kesto_SHAb", "kesto_SHBr", "kesto_SHBg",
        "kesto_SHBb", "kesto_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime", "kesto_DeltaTime",
        "kesto_4LightPosX0", "kesto_4LightPosY0", "kesto_4LightPosZ0", "kesto_4LightAtten0",
        "kesto_LightmapST", "kesto_FogStart", "kesto_FogEnd", "kesto_FogDensity", "kesto_FogColor",
        "kesto_ColorSpaceGrey", "kesto_NPOTScale", "kesto_CameraWorldClipPlanes0",
        "kesto_CameraWorldClipPlanes1", "kesto_CameraWorldClipPlanes2", "kesto_CameraWorldClipPlanes3",
        "kesto_CameraWorldClipPlanes4", "kesto_CameraWorldClipPlanes5", "white_TexelSize", "black_TexelSize",
        "red_TexelSize", "gray_TexelSize", "grey_TexelSize", "grayscaleRamp_TexelSize",
        "greyscaleRamp_TexelSize", "bump_TexelSize", "lightmap_TexelSize", "kesto_Lightmap_TexelSize",
        "kesto_LightmapInd_TexelSize", "kesto_LightmapThird_TexelSize", "_LightTextureB0_TexelSize",
        "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize", "kesto_RandomRotation16_TexelSize",
        "_glesFFColor", "_glesTextureEnvColor0", "_glesTextureEnvColor1", "_glesTextureEnvColor2",
        "_glesTextureEnvColor3", "_glesTextureEnvColor4", "_glesTextureEnvColor5", "_glesTextureEnvColor6",
        "_glesTextureEnvColor7", "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient",
        "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess",
        "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams",
    };
    const char* const kMatrixNames[] = {
        "kesto_MatrixV", "glstate_matrix_projection", "kesto_MatrixVP", "_WorldToCamera", "_CameraToWorld",
        "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "kesto_LightmapMatrix",
        "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    };
    const char* const kTexEnvNames[] = {
        "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
        "kesto_Lightmap", "kesto_LightmapInd", "kesto_LightmapThird", "_DitherMaskLOD",
        "kesto_RandomRotation16",
    };

    // Serves both for the alias lists and as the entry type of the sorted tables, where main names
    // and aliases look alike. The names point at string literals, so they are neither copied nor
    // freed.
    struct NameAlias { const char* name; int index; };
    // Second names for slots of kVectorNames: glstate_light1_position gives 9, the slot of
    // kesto_LightPosition1. Only lights 0 to 3 have them.
    const NameAlias kVectorAliases[] = {
        { "glstate_light0_diffuse", 0 }, { "glstate_light1_diffuse", 1 }, { "glstate_light2_diffuse", 2 },
        { "glstate_light3_diffuse", 3 }, { "glstate_light0_position", 8 }, { "glstate_light1_position", 9 },
        { "glstate_light2_position", 10 }, { "glstate_light3_position", 11 }, { "glstate_light0_attenuation", 24 },
        { "glstate_light1_attenuation", 25 }, { "glstate_light2_attenuation", 26 }, { "glstate_light3_attenuation", 27 },
    };
    // Both kesto_World2Shadow and kesto_World2Shadow0 give 5, the slot of _World2Shadow.
    // GetBuiltinMatrixName(5) returns that main name, never an alias.
    const NameAlias kMatrixAliases[] = {
        { "kesto_World2Shadow", 5 }, { "kesto_World2Shadow0", 5 }, { "kesto_World2Shadow1", 6 },
        { "kesto_World2Shadow2", 7 }, { "kesto_World2Shadow3", 8 },
    };

    // Taking the array by reference reads its length from the type, so a plain pointer fails to
    // compile instead of giving a wrong count.
    template<size_t N> constexpr int CountOf(const char* const (&)[N]) { return int(N); }
    template<size_t N> constexpr int CountOf(const NameAlias (&)[N]) { return int(N); }

    // These values index s_Tables, so Initialize must fill one table for each group before
    // kGroupCount.
    enum { kGroupPerDrawMatrix, kGroupPerDrawVector, kGroupVector, kGroupMatrix, kGroupTexEnv, kGroupCount };

    struct NameTable
    {
        NameAlias* entries;
        int count;
    };
    // Null until the tables are built. It is also the start of the single block that Cleanup
    // frees.
    NameTable* s_Tables = nullptr;

    // Writes the names and then the aliases at the cursor, sorts them together, and moves the
    // cursor on so that the next table starts right behind. Each index is stored before sorting
    // and so still refers to the name array. The strcmp order must match the one Find searches by.
    void FillTable(NameAlias*& cursor, NameTable& table, const char* const* names, int count, const NameAlias* aliases, int aliasCount)
    {
        table.entries = cursor;
        table.count = count + aliasCount;
        for (int i = 0; i < count; ++i)
            cursor[i] = NameAlias { names[i], i };
        for (int i = 0; i < aliasCount; ++i)
            cursor[count + i] = aliases[i];
        std::sort(cursor, cursor + table.count, [](const NameAlias& a, const NameAlias& b) { return strcmp(a.name, b.name) < 0; });
        cursor += table.count;
    }

    // Returns false for a null or unknown name, and when the tables could not be allocated; index
    // is then left untouched. It may be null when only the name's existence matters. The match is
    // exact, including case.
    bool Find(int group, const char* name, int* index)
    {
        if (name == nullptr)
            return false;
        BuiltinShaderParamNames::Initialize();
        if (s_Tables == nullptr)
            return false;
        const NameTable& table = s_Tables[group];
        const NameAlias* end = table.entries + table.count;
        const NameAlias* begin = table.entries;
        const NameAlias* found = std::lower_bound(begin, end, name,
            [](const NameAlias& entry, const char* key) { return strcmp(entry.name, key) < 0; });
        // The search gives the first entry not below the name, which can be the end or a different
        // name, so equality still has to be checked.
        if (found == end || strcmp(found->name, name) != 0)
            return false;
        if (index != nullptr)
            *index = found->index;
        return true;
    }
}

void BuiltinShaderParamNames::Initialize()
{
    if (s_Tables != nullptr)
        return;
    // This must count exactly the names and aliases passed to the FillTable calls below, because
    // FillTable has no limit of its own on how far it writes.
    const int total = CountOf(kPerDrawMatrixNames) + CountOf(kPerDrawVectorNames) + CountOf(kVectorNames) +
        CountOf(kVectorAliases) + CountOf(kMatrixNames) + CountOf(kMatrixAliases) + CountOf(kTexEnvNames);
    // The five tables and their entries live in one block.
    void* block = KESTO_MALLOC(kMemShader, sizeof(NameTable) * kGroupCount + sizeof(NameAlias) * total);
    // s_Tables stays null after a failed allocation, so lookups report no match and the next one
    // tries again.
    if (block == nullptr)
        return;
    NameTable* tables = static_cast<NameTable*>(block);
    // The entries begin directly behind the table headers, and the cursor is passed by reference
    // so that each call continues where the last one stopped.
    NameAlias* cursor = reinterpret_cast<NameAlias*>(tables + kGroupCount);
    FillTable(cursor, tables[kGroupPerDrawMatrix], kPerDrawMatrixNames, CountOf(kPerDrawMatrixNames), nullptr, 0);
    FillTable(cursor, tables[kGroupPerDrawVector], kPerDrawVectorNames, CountOf(kPerDrawVectorNames), nullptr, 0);
    FillTable(cursor, tables[kGroupVector], kVectorNames, CountOf(kVectorNames), kVectorAliases, CountOf(kVectorAliases));
    FillTable(cursor, tables[kGroupMatrix], kMatrixNames, CountOf(kMatrixNames), kMatrixAliases, CountOf(kMatrixAliases));
    FillTable(cursor, tables[kGroupTexEnv], kTexEnvNames, CountOf(kTexEnvNames), nullptr, 0);
    // Set last, once all five tables are filled and sorted, since a non-null pointer is what Find
    // takes as ready.
    s_Tables = tables;
}

void BuiltinShaderParamNames::Cleanup()
{
    // One free releases the headers and entries together. With the pointer cleared, a later lookup
    // builds the tables again.
    KESTO_FREE(kMemShader, s_Tables);
    s_Tables = nullptr;
}

bool BuiltinShaderParamNames::FindPerDrawMatrix(const char* name, int* index) { return Find(kGroupPerDrawMatrix, name, index); }
bool BuiltinShaderParamNames::FindPerDrawVector(const char* name, int* index) { return Find(kGroupPerDrawVector, name, index); }
bool BuiltinShaderParamNames::FindVector(const char* name, int* index) { return Find(kGroupVector, name, index); }
bool BuiltinShaderParamNames::FindMatrix(const char* name, int* index) { return Find(kGroupMatrix, name, index); }
bool BuiltinShaderParamNames::FindTexEnv(const char* name, int* index) { return Find(kGroupTexEnv, name, index); }

// In these four functions the index must lie within the matching array, as one returned by the
// corresponding Find does.
const char* GetBuiltinPerDrawMatrixName(int index) { return kPerDrawMatrixNames[index]; }
const char* GetBuiltinVectorName(int index) { return kVectorNames[index]; }
const char* GetBuiltinMatrixName(int index) { return kMatrixNames[index]; }
const char* GetBuiltinTexEnvName(int index) { return kTexEnvNames[index]; }

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    memset(m_Vectors, 0, sizeof(m_Vectors));
    memset(m_Matrices, 0, sizeof(m_Matrices));
    memset(m_TexEnvs, 0, sizeof(m_TexEnvs));
    memset(&m_InstanceVector, 0, sizeof(m_InstanceVector));
    // The first four light positions start at (1, 0, 0, 0) and not as zero vectors; the other
    // lights stay all zero.
    for (int light = 0; light < 4; ++light)
        m_Vectors[kShaderVecLightPosition0 + light].x = 1.0f;
}

// A location of -1 marks a parameter that has not been set, which leaves 0 usable as a real
// location.
BuiltinShaderParamIndices::BuiltinShaderParamIndices()
{
    for (MatrixParamData& m : mat)
        m = MatrixParamData { -1, 0, 0 };
    for (VectorParamData& v : vec)
        v = VectorParamData { -1, 0 };
}

// False means the name is not a per-draw matrix and nothing was changed, so the caller can handle
// it as another kind of parameter. A name set twice keeps the later location. Rows and columns are
// stored in 16 bits.
bool BuiltinShaderParamIndices::SetPerDrawMatrix(const char* name, int location, int rows, int columns)
{
    int index = 0;
    if (!BuiltinShaderParamNames::FindPerDrawMatrix(name, &index))
        return false;
    mat[index] = MatrixParamData { location, uint16_t(rows), uint16_t(columns) };
    return true;
}

// Works like SetPerDrawMatrix. The per-draw vector table holds one name, so only kesto_Scale
// matches, and it fills vec[0].
bool BuiltinShaderParamIndices::SetPerDrawVector(const char* name, int location, int components)
{
    int index = 0;
    if (!BuiltinShaderParamNames::FindPerDrawVector(name, &index))
        return false;
    vec[index] = VectorParamData { location, uint16_t(components) };
    return true;
}
