/*
 * Keeps a material's values in two forms: saved properties, which outlive a change of shader, and
 * a property sheet built from the current shader's declarations, which the passes read.
 * BuildProperties makes the sheet and lays the saved values over it, and InvalidateProperties
 * drops it so that the next use builds it again. Setters write the saved entry if there is one,
 * then the sheet, then refresh the shadow state hashes and mark the pass caches stale.
 * SetPassFrame is the common route to drawing and clears stale caches when the shader is the
 * material's own. Colors are saved as given and converted only on their way into or out of the
 * sheet.
 */
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
    using Kesto::Material;

    // Tells SetPassFrame which of the shader's three set-up calls to make. The pass index counts
    // only for the normal kind.
    enum PassKind { kNormalPass, kShadowCasterPass, kShadowCollectorPass };

    // The built-in materials are remembered by instance ID, not by pointer, so one that has been
    // destroyed is noticed at the next lookup and made again. 0 means not created yet.
    int32_t s_DefaultMaterialID = 0;
    int32_t s_DefaultDiffuseID = 0;
    Kesto::ProceduralMaterialCloner s_CloneProcedural = nullptr;

    bool IsLinear()
    {
        return GetActiveColorSpace() == kLinearColorSpace;
    }

    // Only properties the sheet declares as colors are converted, and only in linear color space.
    // Plain vectors pass through unchanged, and alpha is never converted. GetColor does the
    // reverse.
    ColorRGBA ColorToSheet(const ColorRGBA& color, bool isColor)
    {
        if (!isColor || !IsLinear())
            return color;
        return ColorRGBA(Kesto::GammaToLinearSpace(color.r), Kesto::GammaToLinearSpace(color.g), Kesto::GammaToLinearSpace(color.b), color.a);
    }

    // Takes the pointer by reference and nulls it, because a null m_Properties is the sign for
    // EnsurePropertiesBuilt that the sheet must be built.
    void ReleaseSheet(ShaderLang::PropertySheet*& sheet)
    {
        if (sheet != nullptr)
            sheet->Release();
        sheet = nullptr;
    }

    // A sheet changed on its own (texture environments): the material's pass caches are stale.
    void OnSheetChangedMaterial(Kesto::Material* material)
    {
        if (material != nullptr)
            material->MarkPassCachesChanged();
    }

    // Reset fills in the defaults and the awake call completes the object, so callers get a
    // material already set up with the default shader. They set name, flags and shader afterwards.
    Material* NewMaterialFromCode()
    {
        Material* material = static_cast<Material*>(Object::CreateByClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (material == nullptr)
            return nullptr;
        material->Reset();
        material->AwakeAfterLoad(4);
        return material;
    }

    // The class is checked as well as the ID, so an object of another type gives null instead of a
    // wrong cast.
    template<class T>
    T* FindLive(int32_t instanceID)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::FindByInstanceID(instanceID);
        return object != nullptr && object->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(object) : nullptr;
    }
}

namespace Kesto
{
    // Linear near zero, a power curve above: 0.5 becomes ((0.5 + 0.055) / 1.055) ^ 2.4, about
    // 0.214. From 1 upwards a plain power is used, which also gives 1 at 1, so the two curves
    // meet. A value of 2 becomes about 5.28.
    float GammaToLinearSpace(float value)
    {
        if (value <= 0.04045f)
            return value / 12.92f;
        if (value < 1.0f)
            return powf((value + 0.055f) / 1.055f, 2.4f);
        return powf(value, 2.4f);
    }

    // The inverse of GammaToLinearSpace for ordinary values: 0.214 returns to about 0.5. Negative
    // input does not survive the round trip, as it is cut to 0 here while the other direction
    // keeps its sign.
    float LinearToGammaSpace(float value)
    {
        if (value <= 0.0f)
            return 0.0f;
        // This limit is the other function's limit carried over: 0.04045 / 12.92 is about
        // 0.0031308. Change one and the other must follow.
        if (value <= 0.0031308f)
            return value * 12.92f;
        if (value <= 1.0f)
            return 1.055f * powf(value, 0.41666f) - 0.055f;
        return powf(value, 0.41666f);
    }

    void SetProceduralMaterialCloner(ProceduralMaterialCloner cloner)
    {
        s_CloneProcedural = cloner;
    }

    // The queue of 2000 is provisional: it lacks the script bit, so the first build replaces it
    // with the shader's queue.
    Material::Material(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_Properties(nullptr), m_RenderQueue(2000), m_Owner(0), m_ShaderUserNode(this),
          m_PassCachesChanged(false), m_ShadowCollectorHash(0), m_ShadowCasterHash(0)
    {
    }

    // The node must leave the shader's list of users before the material's memory goes, or the
    // shader would be left with a link to a destroyed object.
    Material::~Material()
    {
        ReleaseSheet(m_Properties);
        ClearPassCaches();
        m_ShaderUserNode.Unlink();
    }

    void Material::AwakeAfterLoad(int mode)
    {
        Super::AwakeAfterLoad(mode);
        // The keyword set has to be ready before BuildProperties, which ends by hashing the shadow
        // passes with it.
        BuildShaderKeywordSet();
        InvalidateProperties();
        BuildProperties();
    }

    void Material::Reset()
    {
        Super::Reset();
        InvalidateProperties();
        // Cleared before the defaults are added, because AddShaderDefaults never overwrites an
        // entry that exists. Without this the old values would survive the reset.
        m_SavedProperties.m_TexEnvs.clear();
        m_SavedProperties.m_Floats.clear();
        m_SavedProperties.m_Colors.clear();
        AddShaderDefaults(GetShaderOrDefault());
        BuildShaderKeywordSet();
        BuildProperties();
    }

    size_t Material::GetRuntimeMemorySize() const
    {
        return Super::GetRuntimeMemorySize() + (m_Properties != nullptr ? size_t(m_Properties->GetMemoryUsage()) : 0);
    }

    Shader* Material::GetShader() const
    {
        return GetShaderOrDefault();
    }

    // m_Shader itself stays null when the default shader steps in. Code that reads m_Shader
    // directly, such as the state hashes and GetTag, therefore treats such a material as having no
    // shader.
    Shader* Material::GetShaderOrDefault() const
    {
        Shader* shader = m_Shader;
        return shader != nullptr ? shader : Shader::GetDefault();
    }

    // Makes a new sheet from the shader's defaults, then overlays the saved values. Values that
    // were only in the old sheet are lost. If the shader has no parsed form the sheet stays null,
    // and the next EnsurePropertiesBuilt tries again.
    void Material::BuildProperties()
    {
        ReleaseSheet(m_Properties);
        Shader* shader = GetShaderOrDefault();
        // A shader loaded with this material may not have had its own awake yet.
        if (shader != nullptr && shader->IsParsePending())
            shader->EnsureParsed();
        if (shader == nullptr || shader->GetShaderLangShader() == nullptr)
            return;
        // The script bit marks a queue set through SetCustomRenderQueue. Without it, the material
        // follows its shader's queue.
        if ((uint32_t(m_RenderQueue) & kScriptQueueBit) == 0)
            m_RenderQueue = int32_t(uint32_t(shader->GetRenderQueue()) & ~kScriptQueueBit);
        m_Properties = shader->MakeProperties();
        if (m_Properties == nullptr)
            return;
        m_Properties->SetOwner(this);
        AssignSavedProperties(*m_Properties);
        // Only a shader set on the material gets it as a user; the default shader standing in for
        // a missing one does not.
        if (Shader* own = m_Shader)
            own->AddMaterialUser(m_ShaderUserNode);
        // Last, because the hashes are computed from the finished sheet.
        UpdateStateHashes();
    }

    // Drops only what can be derived again. The saved properties stay, and the next
    // BuildProperties restores the sheet and the link to the shader.
    void Material::InvalidateProperties()
    {
        ReleaseSheet(m_Properties);
        m_PassCachesChanged = true;
        m_ShaderUserNode.Unlink();
    }

    void Material::EnsurePropertiesBuilt()
    {
        if (m_Properties == nullptr)
            BuildProperties();
    }

    ShaderLang::PropertySheet& Material::GetProperties()
    {
        EnsurePropertiesBuilt();
        // The build can end without a sheet, so this is the only accessor here that promises one.
        // The others test for null.
        if (m_Properties == nullptr)
        {
            // A shader without parsed form: an empty sheet, so callers always have one.
            m_Properties = new ShaderLang::PropertySheet();
            m_Properties->SetOwner(this);
        }
        return *m_Properties;
    }

    // The list takes over one reference to the object without adding one, and ClearPassCaches
    // gives it back.
    void Material::AddPassCache(ThreadSharedObject* object)
    {
        if (object != nullptr)
            m_PassCaches.push_back(object);
    }

    void Material::ClearPassCaches()
    {
        for (ThreadSharedObject*& entry : m_PassCaches)
        {
            if (entry != nullptr)
                entry->Release();
            // Nulling the entry keeps a later clear from releasing the same object twice.
            entry = nullptr;
        }
        m_PassCachesChanged = false;
    }

    // A queue set by script wins over the shader's new one.
    void Material::ShaderRenderQueueChanged(int queue)
    {
        if ((uint32_t(m_RenderQueue) & kScriptQueueBit) == 0)
            m_RenderQueue = int32_t(uint32_t(queue) & ~kScriptQueueBit);
    }

    // Fills only the gaps: insert leaves an existing entry alone, so a value saved under a
    // previous shader carries over to the new one if the name is the same.
    void Material::AddShaderDefaults(Shader* shader)
    {
        if (shader == nullptr || shader->GetShaderLangShader() == nullptr)
            return;
        const ShaderLang::PropertySheet* defaults = shader->GetShaderLangShader()->GetDefaultProperties();
        if (defaults == nullptr)
            return;
        for (const auto& entry : defaults->GetFloats())
            m_SavedProperties.m_Floats.insert(std::make_pair(FastPropertyName(entry.first), entry.second));
        // Vectors, except the tiling and texel-size vectors of texture properties.
        for (const auto& entry : defaults->GetVectors())
        {
            bool ofTexture = false;
            // Compares addresses, not names: a texture property points at its tiling and
            // texel-size vectors inside the sheet's own vector map. Those values are kept with the
            // texture entry and must not be saved a second time as colors.
            for (const auto& tex : defaults->GetTexEnvs())
                if (tex.second.scaleOffsetValue == &entry.second || tex.second.texelSizeValue == &entry.second)
                    ofTexture = true;
            if (ofTexture)
                continue;
            const Vector4f& v = entry.second;
            // Colors and plain vectors share one saved map. The sheet's IsColorProperty tells them
            // apart later.
            m_SavedProperties.m_Colors.insert(std::make_pair(FastPropertyName(entry.first), ColorRGBA(v.x, v.y, v.z, v.w)));
        }
        for (const auto& entry : defaults->GetTexEnvs())
        {
            KestoTexEnv saved;
            if (const ShaderLang::TexEnv* texEnv = entry.second.texEnv)
            {
                // Tiling is read back from the texture matrix: elements 0 and 5 are the x and y
                // scale, 12 and 13 the translation.
                const float* m = texEnv->GetMatrix().GetPtr();
                saved.m_Scale = Vector2f(m[0], m[5]);
                saved.m_Offset = Vector2f(m[12], m[13]);
            }
            m_SavedProperties.m_TexEnvs.insert(std::make_pair(FastPropertyName(entry.first), saved));
        }
    }

    void Material::AssignSavedProperties(ShaderLang::PropertySheet& sheet)
    {
        // The sheet's declarations lead: saved values of undeclared properties stay dormant.
        dynamic_array<int> ids(kMemTempAlloc);
        // The names are gathered first, so the sheet's map is not written to while it is being
        // walked. The vectors and textures below follow the same pattern.
        for (const auto& entry : sheet.GetFloats())
            ids.push_back(entry.first);
        for (int id : ids)
        {
            KestoPropertySheet::FloatMap::const_iterator saved = m_SavedProperties.m_Floats.find(FastPropertyName(id));
            if (saved != m_SavedProperties.m_Floats.end())
                sheet.SetFloat(FastPropertyName(id), saved->second);
        }
        ids.clear();
        for (const auto& entry : sheet.GetVectors())
            ids.push_back(entry.first);
        for (int id : ids)
        {
            const FastPropertyName name(id);
            KestoPropertySheet::ColorMap::const_iterator saved = m_SavedProperties.m_Colors.find(name);
            // No saved value means that the shader's default, already in the sheet, remains.
            if (saved == m_SavedProperties.m_Colors.end())
                continue;
            // The saved color is left as it was given, and only the copy for the sheet is
            // converted. Converting the saved one would darken it further with each rebuild.
            const ColorRGBA c = ColorToSheet(saved->second, sheet.IsColorProperty(name));
            sheet.SetVector(name, Vector4f(c.r, c.g, c.b, c.a));
        }
        ids.clear();
        for (const auto& entry : sheet.GetTexEnvs())
            ids.push_back(entry.first);
        for (int id : ids)
        {
            const FastPropertyName name(id);
            KestoPropertySheet::TexEnvMap::const_iterator saved = m_SavedProperties.m_TexEnvs.find(name);
            if (saved == m_SavedProperties.m_TexEnvs.end())
                continue;
            const KestoTexEnv& t = saved->second;
            sheet.SetTextureWithScaleAndOffset(name, t.m_Texture.Get(), t.m_Scale.x, t.m_Scale.y, t.m_Offset.x, t.m_Offset.y);
        }
    }

    // Range insert skips names that are already present, so this material's own values take
    // precedence over the other's.
    void Material::AddMissingSavedProperties(const KestoPropertySheet& other)
    {
        m_SavedProperties.m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
        m_SavedProperties.m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
        m_SavedProperties.m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    }

    void Material::BuildShaderKeywordSet()
    {
        // The names in m_ShaderKeywords are the source and the set is derived from them, so it
        // starts empty. Otherwise a removed keyword would stay enabled.
        m_ShaderKeywordSet.Reset();
        for (const EngineString& keyword : m_ShaderKeywords)
            m_ShaderKeywordSet.Enable(GetShaderKeywordIndex(keyword.c_str()));
    }

    // A hash of 0 stands for a material without its own shader, without a sheet or without that
    // shadow pass. Both are zeroed first so that no value of an earlier shader remains.
    void Material::UpdateStateHashes()
    {
        m_ShadowCollectorHash = 0;
        m_ShadowCasterHash = 0;
        Shader* shader = m_Shader;
        if (shader == nullptr || m_Properties == nullptr)
            return;
        if (ShaderLang::Pass* collector = shader->GetShadowCollectorPass())
            m_ShadowCollectorHash = collector->ComputeStateHash(m_ShaderKeywordSet, m_Properties);
        if (ShaderLang::Pass* caster = shader->GetShadowCasterPass())
            m_ShadowCasterHash = caster->ComputeStateHash(m_ShaderKeywordSet, m_Properties);
    }

    // Called after each change of a single value. A pass that does not use the name keeps its
    // hash, which spares recomputing it for properties the shadow passes never read.
    void Material::UpdateStateHashesForProperty(const FastPropertyName& name)
    {
        Shader* shader = m_Shader;
        if (shader == nullptr || m_Properties == nullptr)
            return;
        ShaderLang::Pass* collector = shader->GetShadowCollectorPass();
        if (collector != nullptr && collector->GetUsage().names.count(name.index) != 0)
            m_ShadowCollectorHash = collector->ComputeStateHash(m_ShaderKeywordSet, m_Properties);
        ShaderLang::Pass* caster = shader->GetShadowCasterPass();
        if (caster != nullptr && caster->GetUsage().names.count(name.index) != 0)
            m_ShadowCasterHash = caster->ComputeStateHash(m_ShaderKeywordSet, m_Properties);
    }

    void Material::SetShader(Shader* shader)
    {
        // Leaves the old shader's user list before m_Shader changes. BuildProperties enters the
        // material in the new shader's list.
        m_ShaderUserNode.Unlink();
        if (shader == nullptr)
        {
            m_Shader = PPtr<Shader>();
            if ((uint32_t(m_RenderQueue) & kScriptQueueBit) == 0)
                if (Shader* fallback = Shader::GetDefault())
                    m_RenderQueue = int32_t(uint32_t(fallback->GetRenderQueue()) & ~kScriptQueueBit);
            return;
        }
        m_Shader = PPtr<Shader>(shader);
        // Must come before the build: it creates saved entries for the new shader's properties,
        // and the setters update a saved value only where an entry exists.
        AddShaderDefaults(shader);
        BuildProperties();
        // The cached passes were made for the previous shader and its sheet, so they are released
        // at once instead of at the next draw.
        ClearPassCaches();
    }

    // The build comes first because it may be what brings in the shader's queue. The script bit is
    // a marker and is stripped from the result.
    int Material::GetActualRenderQueue()
    {
        EnsurePropertiesBuilt();
        return int(uint32_t(m_RenderQueue) & ~kScriptQueueBit);
    }

    // With the marker set, neither a rebuild, a shader change nor ShaderRenderQueueChanged
    // replaces the value.
    void Material::SetCustomRenderQueue(int queue)
    {
        m_RenderQueue = int32_t((uint32_t(queue) & ~kScriptQueueBit) | kScriptQueueBit);
    }

    // Counts the passes of the active subshader only. The result can change with the
    // level-of-detail limit, and is 0 when nothing is parsed or the index is out of range.
    int Material::GetPassCount()
    {
        Shader* shader = GetShaderOrDefault();
        ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
        if (parsed == nullptr)
            return 0;
        const int active = parsed->GetActiveSubShaderIndex();
        if (active < 0 || size_t(active) >= parsed->GetSubShaders().size())
            return 0;
        return int(parsed->GetSubShader(active).GetPasses().size());
    }

    EngineString Material::GetTag(const EngineString& tag, bool activeSubShaderOnly, const EngineString& defaultValue)
    {
        Shader* shader = m_Shader;
        if (shader == nullptr || shader->GetShaderLangShader() == nullptr)
            return defaultValue;
        const int value = shader->GetShaderLangShader()->GetTag(ShaderLang::GetTagID(tag), activeSubShaderOnly);
        // The lookup gives -1 for a tag that is not there, which becomes the caller's default.
        return value >= 0 ? ShaderLang::GetTagName(value) : defaultValue;
    }

    // The common body of the four set-up calls. Returns null when there is no parsed shader or
    // sheet, or an index is out of range. Callers that draw must check for it.
    const ChannelAssigns* Material::SetPassFrame(Shader* shader, int kind, int passIndex, int subShaderIndex, bool checkCaches)
    {
        const ShaderKeywordSet saved = GlobalShaderKeywords();
        // The shader sees the global keywords and the material's together: with A on globally and
        // B on the material, both are on. A material can add keywords this way but not turn a
        // global one off.
        GlobalShaderKeywords().SetMask(saved.GetMask() | m_ShaderKeywordSet.GetMask());
        // Stale caches go before the pass is set up, so the set-up cannot pick up an entry made
        // from old values. Clearing also resets the changed flag.
        if (checkCaches && m_PassCachesChanged)
            ClearPassCaches();
        // Needed even when the caches are fresh, since InvalidateProperties may have dropped the
        // sheet.
        EnsurePropertiesBuilt();
        const ChannelAssigns* channels = nullptr;
        ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
        // Indices outside the shader set nothing up.
        const bool validSubShader = parsed != nullptr && subShaderIndex >= 0 && size_t(subShaderIndex) < parsed->GetSubShaders().size();
        if (validSubShader && m_Properties != nullptr)
        {
            if (kind == kShadowCasterPass)
                channels = shader->SetShadowCasterPass(subShaderIndex, m_Properties);
            else if (kind == kShadowCollectorPass)
                channels = shader->SetShadowCollectorPass(subShaderIndex, m_Properties);
            else if (passIndex >= 0 && size_t(passIndex) < parsed->GetSubShader(subShaderIndex).GetPasses().size())
                channels = shader->SetPass(subShaderIndex, passIndex, m_Properties);
        }
        // Each path through the function reaches this line, which keeps the material's keywords
        // from leaking into the next draw. A new early return above must restore them too.
        GlobalShaderKeywords() = saved;
        return channels;
    }

    const ChannelAssigns* Material::SetPass(int passIndex, int subShaderIndex)
    {
        return SetPassFrame(GetShaderOrDefault(), kNormalPass, passIndex, subShaderIndex, true);
    }

    const ChannelAssigns* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
    {
        // The material's own shader is looked up once: the draw's set-up runs this for every draw.
        Shader* own = GetShaderOrDefault();
        // With a shader other than the material's own, the caches are not cleared and the changed
        // flag stays set for the next draw with its own shader.
        return SetPassFrame(shader, kNormalPass, passIndex, subShaderIndex, shader == own);
    }

    const ChannelAssigns* Material::SetShadowCasterPass(Shader* shader, int subShaderIndex)
    {
        return SetPassFrame(shader, kShadowCasterPass, 0, subShaderIndex, false);
    }

    const ChannelAssigns* Material::SetShadowCollectorPass(Shader* shader, int subShaderIndex)
    {
        return SetPassFrame(shader, kShadowCollectorPass, 0, subShaderIndex, false);
    }

    // The order matters: names, then the set made from them, then the hashes that read the set.
    void Material::SetShaderKeywords(const std::vector<EngineString>& keywords)
    {
        m_ShaderKeywords = keywords;
        BuildShaderKeywordSet();
        UpdateStateHashes();
    }

    // ---- properties

    void Material::BeforePropertyChange()
    {
        // Builds before the change, so that setters write into a full sheet. The caches are only
        // marked here, and many changes between two draws cost a single clear.
        EnsurePropertiesBuilt();
        m_PassCachesChanged = true;
    }

    // A name without a saved entry is written to the sheet alone and is gone after the next
    // rebuild. The saved value is written first, so a build started by BeforePropertyChange
    // already picks it up.
    void Material::SetFloat(const FastPropertyName& name, float value)
    {
        KestoPropertySheet::FloatMap::iterator saved = m_SavedProperties.m_Floats.find(name);
        if (saved != m_SavedProperties.m_Floats.end())
            saved->second = value;
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetFloat(name, value);
        UpdateStateHashesForProperty(name);
    }

    void Material::SetColor(const FastPropertyName& name, const ColorRGBA& color)
    {
        KestoPropertySheet::ColorMap::iterator saved = m_SavedProperties.m_Colors.find(name);
        // Saved before conversion, in the space the caller used.
        if (saved != m_SavedProperties.m_Colors.end())
            saved->second = color;
        BeforePropertyChange();
        if (m_Properties != nullptr)
        {
            const ColorRGBA c = ColorToSheet(color, m_Properties->IsColorProperty(name));
            m_Properties->SetVector(name, Vector4f(c.r, c.g, c.b, c.a));
        }
        UpdateStateHashesForProperty(name);
    }

    void Material::SetColorComponent(const FastPropertyName& name, int component, float value)
    {
        if (component < 0 || component > 3)
            return;
        KestoPropertySheet::ColorMap::iterator saved = m_SavedProperties.m_Colors.find(name);
        if (saved != m_SavedProperties.m_Colors.end())
            saved->second[component] = value;
        BeforePropertyChange();
        if (m_Properties != nullptr)
        {
            // Components 0 to 2 are converted like a whole color. Component 3, alpha, goes in as
            // it is, in agreement with ColorToSheet.
            const bool convert = component < 3 && m_Properties->IsColorProperty(name) && IsLinear();
            m_Properties->SetVectorComponent(name, component, convert ? GammaToLinearSpace(value) : value);
        }
        UpdateStateHashesForProperty(name);
    }

    // The saved entry keeps its scale and offset, as only the texture reference is replaced.
    void Material::SetTexture(const FastPropertyName& name, Texture* texture)
    {
        KestoPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
            saved->second.m_Texture = PPtr<Texture>(texture);
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetTexture(name, texture);
        UpdateStateHashesForProperty(name);
    }

    void Material::SetTextureOffset(const FastPropertyName& name, const Vector2f& offset)
    {
        KestoPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
            saved->second.m_Offset = offset;
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetTextureOffset(name, offset.x, offset.y);
        UpdateStateHashesForProperty(name);
    }

    void Material::SetTextureScale(const FastPropertyName& name, const Vector2f& scale)
    {
        KestoPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
            saved->second.m_Scale = scale;
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetTextureScale(name, scale.x, scale.y);
        UpdateStateHashesForProperty(name);
    }

    // One index covers both pairs: 0 and 1 are the scale's x and y, 2 and 3 the offset's.
    // Component 3 thus writes m_Offset[1]. Anything else is ignored.
    void Material::SetTextureScaleOffsetComponent(const FastPropertyName& name, int component, float value)
    {
        if (component < 0 || component > 3)
            return;
        KestoPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
        {
            if (component < 2)
                saved->second.m_Scale[component] = value;
            else
                saved->second.m_Offset[component - 2] = value;
        }
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetTextureScaleOffsetComponent(name, component, value);
        UpdateStateHashesForProperty(name);
    }

    // The saved properties have no place for matrices, so the value lives in the sheet only and
    // must be set again after a rebuild.
    void Material::SetMatrix(const FastPropertyName& name, const Matrix4x4f& matrix)
    {
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetMatrix(name, 16, matrix.GetPtr());
        UpdateStateHashesForProperty(name);
    }

    void Material::SetBuffer(const FastPropertyName& name, int buffer)
    {
        BeforePropertyChange();
        if (m_Properties != nullptr)
            m_Properties->SetBuffer(name, buffer);
    }

    float Material::GetFloat(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        const float* value = m_Properties != nullptr ? m_Properties->FindFloat(name) : nullptr;
        return value != nullptr ? *value : 0.0f;
    }

    // Reads the sheet, where colors are stored linear in linear color space, and converts back, so
    // the caller gets about what it passed to SetColor. An unknown name gives transparent black.
    ColorRGBA Material::GetColor(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        const Vector4f* value = m_Properties != nullptr ? m_Properties->FindVector(name) : nullptr;
        if (value == nullptr)
            return ColorRGBA(0, 0, 0, 0);
        ColorRGBA c(value->x, value->y, value->z, value->w);
        if (m_Properties->IsColorProperty(name) && IsLinear())
            c = ColorRGBA(LinearToGammaSpace(c.r), LinearToGammaSpace(c.g), LinearToGammaSpace(c.b), c.a);
        return c;
    }

    // Looks in the saved entries and so needs no sheet, which is why it can be const while the
    // other getters may have to build one.
    Texture* Material::GetTexture(const FastPropertyName& name) const
    {
        KestoPropertySheet::TexEnvMap::const_iterator saved = m_SavedProperties.m_TexEnvs.find(name);
        return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Get() : nullptr;
    }

    Vector2f Material::GetTextureOffset(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        const ShaderLang::TexEnv* texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(name) : nullptr;
        return texEnv != nullptr ? Vector2f(texEnv->GetOffsetX(), texEnv->GetOffsetY()) : Vector2f(0.0f, 0.0f);
    }

    // Without a texture entry the scale is 1 and the offset, in the getter above, 0: the values
    // that leave texture coordinates unchanged.
    Vector2f Material::GetTextureScale(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        const ShaderLang::TexEnv* texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(name) : nullptr;
        return texEnv != nullptr ? Vector2f(texEnv->GetScaleX(), texEnv->GetScaleY()) : Vector2f(1.0f, 1.0f);
    }

    // Anything but a stored matrix of exactly 16 floats gives the identity, so the copy never
    // reads past a shorter value.
    Matrix4x4f Material::GetMatrix(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        Matrix4x4f matrix;
        int count = 0;
        const float* values = m_Properties != nullptr ? m_Properties->GetMatrix(name, &count) : nullptr;
        if (values != nullptr && count == 16)
            std::copy(values, values + 16, matrix.GetPtr());
        else
            matrix.SetIdentity();
        return matrix;
    }

    bool Material::HasProperty(const FastPropertyName& name)
    {
        EnsurePropertiesBuilt();
        return m_Properties != nullptr && m_Properties->HasProperty(name);
    }

    void Material::Lerp(Material& start, Material& end, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        // Both references stay good while this material's sheet is fetched, even if it is also the
        // start or the end, because GetProperties builds only when there is no sheet.
        ShaderLang::PropertySheet& from = start.GetProperties();
        ShaderLang::PropertySheet& to = end.GetProperties();
        GetProperties().LerpProperties(from, to, t);
        m_PassCachesChanged = true;
    }

    // Takes over the values but not the shader, so the queue is still taken from this material's
    // own shader unless a script set it.
    void Material::CopyPropertiesFromMaterial(Material& other)
    {
        // Copying onto itself would release the sheet below and then try to copy from it.
        if (&other == this)
            return;
        m_SavedProperties = other.m_SavedProperties;
        other.EnsurePropertiesBuilt();
        ReleaseSheet(m_Properties);
        if (other.m_Properties != nullptr)
        {
            // A clone of the other's sheet, with the owner set to this material so that it does
            // not stay tied to the source.
            m_Properties = new ShaderLang::PropertySheet(*other.m_Properties);
            m_Properties->SetOwner(this);
        }
        if ((uint32_t(m_RenderQueue) & kScriptQueueBit) == 0)
            if (Shader* shader = GetShaderOrDefault())
                m_RenderQueue = int32_t(uint32_t(shader->GetRenderQueue()) & ~kScriptQueueBit);
        m_PassCachesChanged = true;
        UpdateStateHashes();
    }

    // ---- constructors

    Material* Material::CreateMaterial(Shader& shader, int hideFlags)
    {
        Material* material = NewMaterialFromCode();
        if (material == nullptr)
            return nullptr;
        material->SetHideFlags(hideFlags);
        material->SetName(shader.GetName());
        material->m_Shader = PPtr<Shader>(&shader);
        // The saved entries for this shader's properties must exist before BuildProperties
        // overlays them on the sheet.
        material->AddShaderDefaults(&shader);
        material->BuildProperties();
        return material;
    }

    // The shader's text has to be set before its awake call, and the shader must be complete
    // before CreateMaterial reads its defaults.
    Material* Material::CreateMaterialFromSource(const char* source, int hideFlags)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        if (shader == nullptr)
            return nullptr;
        shader->Reset();
        shader->SetHideFlags(hideFlags);
        shader->SetScriptUnchecked(EngineString(source != nullptr ? source : ""));
        shader->AwakeAfterLoad(4);
        return CreateMaterial(*shader, hideFlags);
    }

    Material* Material::GetDefault()
    {
        if (Material* existing = FindLive<Material>(s_DefaultMaterialID))
            return existing;
        Material* material = NewMaterialFromCode();
        if (material == nullptr)
            return nullptr;
        material->SetHideFlags(13);
        s_DefaultMaterialID = material->GetInstanceID();
        return material;
    }

    // Falls back to the default shader when no shader named "Diffuse" is found, and gives null
    // only if that is missing too or the material cannot be created.
    Material* Material::GetDefaultDiffuse()
    {
        if (Material* existing = FindLive<Material>(s_DefaultDiffuseID))
            return existing;
        Shader* shader = nullptr;
        if (ScriptMapper* mapper = GetScriptMapperPtr())
            shader = mapper->FindShader(EngineString("Diffuse"));
        if (shader == nullptr)
            shader = Shader::GetDefault();
        if (shader == nullptr)
            return nullptr;
        Material* material = CreateMaterial(*shader, 13);
        // A failed creation stores 0, which FindLive treats as nothing found, so the next call
        // tries again.
        s_DefaultDiffuseID = material != nullptr ? material->GetInstanceID() : 0;
        return material;
    }

    // Carries over the finished state instead of rebuilding it: the sheet is cloned and the hashes
    // are copied, since shader, values and keywords are the same. The queue comes with its script
    // bit, so a custom queue stays custom.
    void Material::CopyInstanceStateFrom(const Material& source)
    {
        m_Shader = source.m_Shader;
        ReleaseSheet(m_Properties);
        if (source.m_Properties != nullptr)
        {
            m_Properties = new ShaderLang::PropertySheet(*source.m_Properties);
            m_Properties->SetOwner(this);
        }
        m_RenderQueue = source.m_RenderQueue;
        m_SavedProperties = source.m_SavedProperties;
        m_ShaderKeywords = source.m_ShaderKeywords;
        m_ShaderKeywordSet = source.m_ShaderKeywordSet;
        m_ShadowCollectorHash = source.m_ShadowCollectorHash;
        m_ShadowCasterHash = source.m_ShadowCasterHash;
        // The pass caches are not copied. Any this material has gathered itself are stale now and
        // are cleared at its next draw.
        m_PassCachesChanged = true;
        // The node may still be in the list of the shader this material had before, and must leave
        // it before it joins the source's shader.
        m_ShaderUserNode.Unlink();
        if (Shader* shader = source.m_Shader)
            shader->AddMaterialUser(m_ShaderUserNode);
    }

    // Gives each owner its own copy. The first call for owner 7 on a shared material returns a new
    // instance with m_Owner 7, and a later call with that instance returns it unchanged. The
    // caller must keep the result, because passing the shared material again makes another copy.
    Material* Material::GetInstantiatedMaterial(Material* material, const Object* owner)
    {
        if (material == nullptr)
            material = GetDefaultDiffuse();
        if (material == nullptr)
            return nullptr;
        const int32_t ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
        // Without an owner the ID is 0, the value a new material has, so an unowned material comes
        // back without being copied.
        if (material->m_Owner == ownerID)
            return material;
        Material* copy = nullptr;
        // Procedural materials go through the registered cloner. If none is set or it returns
        // null, a plain material is made instead.
        if (material->GetClassID() == kProceduralMaterialClassID && s_CloneProcedural != nullptr)
            copy = s_CloneProcedural(*material);
        if (copy == nullptr)
            copy = NewMaterialFromCode();
        if (copy == nullptr)
            return nullptr;
        EngineString name(material->GetName());
        name += " (Instance)";
        copy->SetName(name.c_str());
        copy->m_Owner = ownerID;
        copy->CopyInstanceStateFrom(*material);
        return copy;
    }

    // Builds a new sheet from the shader and the saved properties, whereas CopyInstanceStateFrom
    // clones the source's sheet. Values the source holds only in its sheet are therefore not
    // carried over.
    Material* Material::CreateMaterialCopy(Material& source, int hideFlags)
    {
        Material* copy = NewMaterialFromCode();
        if (copy == nullptr)
            return nullptr;
        copy->SetHideFlags(hideFlags);
        copy->SetName(source.GetName());
        copy->m_Shader = source.m_Shader;
        copy->AddMissingSavedProperties(source.m_SavedProperties);
        copy->BuildProperties();
        return copy;
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(Material)
}

void RegisterClass_Material()
{
    RegisterClassCallbacks(Kesto::Material::GetClassIDStatic(), &Kesto::Material::RegisterClassStatic, nullptr, nullptr, nullptr);
}

void InstallMaterialClassImplementation()
{
    InstallEngineClassImplementation(Kesto::Material::GetClassIDStatic(), &RegisterClass_Material, &Kesto::Material::RegisterClassStatic);
    // From here on the sheets can report a change made without the material's setters, and the
    // material then drops its caches at the next draw.
    ShaderLang::SetMaterialChangedHook(&OnSheetChangedMaterial);
}

// The materials themselves stay alive. They give up their sheets and leave their shaders' user
// lists, and a later use would build the sheets again.
void ReleaseMaterialsForCleanup()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Kesto::Material::GetClassIDStatic(), &materials, false);
    for (Object* object : materials)
        static_cast<Kesto::Material*>(object)->InvalidateProperties();
}

Object* GetDefaultMaterialForPrimitives()
{
    return Kesto::Material::GetDefaultDiffuse();
}
