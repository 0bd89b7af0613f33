/*
 * Keeps the scene's lightmap list together with a flat cache of device texture ids, and sets the
 * shader state for a lightmapped draw from that cache. Loading, replacing and appending all end in
 * a cache rebuild, because SetupLightmap sees only the cached ids and never resolves the
 * references itself. The keywords and texture bindings it changes are global, so each call sets
 * both the on and the off side. The free functions at the end reach the settings through the
 * manager table.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include <cstring>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Looked up once; the keywords are built-in names with fixed indices.
    struct LightmapKeywords
    {
        int off = GetShaderKeywordIndex("LIGHTMAP_OFF");
        int on = GetShaderKeywordIndex("LIGHTMAP_ON");
        int directionalOff = GetShaderKeywordIndex("DIRLIGHTMAP_OFF");
        int directionalOn = GetShaderKeywordIndex("DIRLIGHTMAP_ON");
    };
    const LightmapKeywords& Keywords()
    {
        // Constructed on the first call, so the keyword lookups don't run during static
        // initialisation.
        static const LightmapKeywords s_Keywords;
        return s_Keywords;
    }

    TextureID TextureIDOf(const PPtr<Texture2D>& reference)
    {
        const Texture2D* texture = reference;
        // 0 stands for a missing texture; SetupLightmap tests for it to reject a lightmap or to
        // choose black.
        return texture != nullptr ? texture->GetTextureID() : 0;
    }

    void BindBuiltinTexture(const char* name, TextureID id)
    {
        int index;
        // A name that is not a built-in texture parameter is skipped without a message.
        if (!BuiltinShaderParamNames::FindTexEnv(name, &index))
            return;
        if (ShaderLang::TexEnv* env = ShaderLang::GetBuiltinTexEnv(index))
            env->SetTextureInfo(id, kTexDim2D, nullptr, nullptr);
    }
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_TextureIDCache(nullptr), m_CachedCount(0), m_Lightmaps(kMemRenderer),
      m_LightmapsMode(kDualLightmapsMode), m_BakedColorSpace(0), m_UseDualLightmapsInForward(false)
{
}

LightmapSettings::~LightmapSettings()
{
    if (m_TextureIDCache != nullptr)
        FreeWithLabel(m_TextureIDCache, kMemRenderer);
}

void LightmapSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Transfer fills m_Lightmaps but not the cache, so the ids have to be collected once the
    // fields are read.
    RebuildTextureIDCache();
}

void LightmapSettings::RebuildTextureIDCache()
{
    // The old cache is dropped and the count zeroed before anything can return early. An empty
    // list or a failed allocation therefore leaves a null cache with count 0, and lookups answer
    // null.
    if (m_TextureIDCache != nullptr)
        FreeWithLabel(m_TextureIDCache, kMemRenderer);
    m_TextureIDCache = nullptr;
    m_CachedCount = 0;
    const size_t count = m_Lightmaps.size();
    if (count == 0)
        return;
    m_TextureIDCache = static_cast<TextureID*>(
        AllocateWithLabel(count * 3 * sizeof(TextureID), alignof(TextureID), kMemRenderer, kAllocateOptionNone, __FILE__, __LINE__));
    if (m_TextureIDCache == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // Three ids per lightmap in a row: with two lightmaps the cache has six ids, and entry 1
        // occupies slots 3 to 5.
        m_TextureIDCache[3 * i + 0] = TextureIDOf(m_Lightmaps[i].m_Lightmap);
        m_TextureIDCache[3 * i + 1] = TextureIDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureIDCache[3 * i + 2] = TextureIDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
    // Set only after all slots are filled, since GetCachedTextureIDs takes this count as its
    // bound.
    m_CachedCount = int(count);
}

const TextureID* LightmapSettings::GetCachedTextureIDs(int index) const
{
    // The range check turns -1, and 255 on a list of at most 254, into null. The pointer returned
    // is valid until the next rebuild frees the cache.
    return index >= 0 && index < m_CachedCount ? m_TextureIDCache + 3 * index : nullptr;
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes;
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = PPtr<LightProbes>(probes);
}

void LightmapSettings::SetLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDCache();
}

void LightmapSettings::AppendLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    const int current = int(m_Lightmaps.size());
    int appended = int(lightmaps.size());
    if (current + appended > kMaxLightmaps)
    {
        // With 250 present and 10 to append, 4 are allowed. A list already past the limit, say 300
        // set through SetLightmaps, allows 0 and is not cut back.
        const int allowed = current < kMaxLightmaps ? kMaxLightmaps - current : 0;
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
            "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.", appended, int(kMaxLightmaps),
            allowed).c_str());
        appended = allowed;
    }
    if (appended <= 0)
        return;
    // Reserving the final size first means the loop doesn't have to grow the list again.
    m_Lightmaps.reserve(size_t(current + appended));
    for (int i = 0; i < appended; ++i)
        m_Lightmaps.push_back(lightmaps[size_t(i)]);
    // Without this the appended entries would lie past m_CachedCount and be treated as missing
    // lightmaps.
    RebuildTextureIDCache();
}

bool LightmapSettings::GetUseDualLightmapsInForward() const
{
    // The stored flag survives a change of mode, so it takes effect again when the mode returns to
    // dual.
    return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
}

bool LightmapSettings::SetupLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix) const
{
    const LightmapKeywords& keywords = Keywords();
    ShaderKeywordSet& set = GlobalShaderKeywords();
    const TextureID* ids = GetCachedTextureIDs(lightmapIndex);
    // An index out of range and a main map that doesn't resolve are handled alike. The null test
    // has to come first, as ids[0] is read after it.
    if (ids == nullptr || ids[0] == 0)
    {
        set.Enable(keywords.off);
        set.Enable(keywords.directionalOff);
        set.Disable(keywords.on);
        set.Disable(keywords.directionalOn);
        return false;
    }
    set.Enable(keywords.on);
    set.Disable(keywords.off);
    // Single, dual and RNM mode all take the directional-off keyword; just one keyword of the pair
    // is enabled at a time.
    const bool directional = m_LightmapsMode == kDirectionalLightmapsMode;
    set.Enable(directional ? keywords.directionalOn : keywords.directionalOff);
    set.Disable(directional ? keywords.directionalOff : keywords.directionalOn);

    const TextureID black = GetBlackTextureID();
    BindBuiltinTexture("kesto_Lightmap", ids[0]);
    // Black replaces a missing map, so the texture bound for an earlier renderer doesn't remain in
    // use.
    BindBuiltinTexture("kesto_LightmapInd", ids[1] != 0 ? ids[1] : black);
    BindBuiltinTexture("kesto_LightmapThird", ids[2] != 0 ? ids[2] : black);
    WriteBuiltinVector("kesto_LightmapST", tilingOffset.x, tilingOffset.y, tilingOffset.z, tilingOffset.w);
    if (setMatrix)
    {
        // The same tiling as a matrix: scale on the diagonal, offset in the fourth column. With x
        // = 0.5 and z = 0.125, u = 1 maps to 0.5 * 1 + 0.125 = 0.625.
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
        WriteBuiltinMatrix("kesto_LightmapMatrix", matrix);
    }
    return true;
}

LightProbeGroup::LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

LightmapSettings* GetLightmapSettings()
{
    Object* manager = GetManagerByIndex(kLightmapSettings);
    // The manager slot holds a plain Object, so its class is checked before the cast; an empty
    // slot also gives null.
    return manager != nullptr && manager->IsDerivedFrom(LightmapSettings::GetClassIDStatic()) ? static_cast<LightmapSettings*>(manager)
                                                                                               : nullptr;
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(LightmapSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LightmapSettings, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(LightProbeGroup)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LightProbeGroup, nullptr, nullptr, nullptr)
