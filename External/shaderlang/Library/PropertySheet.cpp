#include "External/shaderlang/Library/PropertySheet.h"

#include <cstring>
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ShaderLang
{
    namespace
    {
        MaterialChangedHook s_MaterialChangedHook = nullptr;

        template<class Map>
        Map MakeMap() { return Map(typename Map::key_compare(), typename Map::allocator_type(kMemShader)); }
    }

    void SetMaterialChangedHook(MaterialChangedHook hook)
    {
        s_MaterialChangedHook = hook;
    }

    PropertySheet::PropertySheet()
        : m_Floats(MakeMap<Floats>()), m_Vectors(MakeMap<Vectors>()), m_FloatBlocks(MakeMap<FloatBlocks>()),
          m_FloatStorage(kMemDynamicArray), m_TexEnvs(MakeMap<TexEnvs>()), m_ColorNames(MakeMap<ColorNames>()),
          m_Buffers(MakeMap<Buffers>()), m_Owner(nullptr)
    {
    }

    PropertySheet::PropertySheet(const PropertySheet& other)
        : ThreadSharedObject(), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_FloatBlocks(other.m_FloatBlocks),
          m_FloatStorage(other.m_FloatStorage.get_label()), m_TexEnvs(MakeMap<TexEnvs>()), m_ColorNames(other.m_ColorNames),
          m_Buffers(other.m_Buffers), m_Owner(nullptr)
    {
        m_FloatStorage = other.m_FloatStorage;
        for (const TexEnvs::value_type& source : other.m_TexEnvs)
        {
            TexEnv* copy = new TexEnv(*source.second.texEnv);
            InitTexEnvEntry(FastPropertyName(source.first), copy, &source.second);
        }
    }

    PropertySheet::~PropertySheet()
    {
        for (TexEnvs::value_type& entry : m_TexEnvs)
            delete entry.second.texEnv;
    }

    void PropertySheet::MarkOwnerMaterialChanged()
    {
        if (m_Owner != nullptr && s_MaterialChangedHook != nullptr)
            s_MaterialChangedHook(m_Owner);
    }

    void PropertySheet::SetFloat(const FastPropertyName& name, float value)
    {
        m_Floats[name.index] = value;
    }

    bool PropertySheet::SetVector(const FastPropertyName& name, const Vector4f& value)
    {
        std::pair<Vectors::iterator, bool> result = m_Vectors.insert(std::make_pair(name.index, value));
        if (!result.second)
            result.first->second = value;
        return result.second;
    }

    void PropertySheet::SetVectorComponent(const FastPropertyName& name, int index, float value)
    {
        Vector4f& v = m_Vectors.insert(std::make_pair(name.index, Vector4f())).first->second;
        if (index >= 0 && index < 4)
            v[index] = value;
    }

    void PropertySheet::SetMatrix(const FastPropertyName& name, int count, const float* values)
    {
        if (count < 0)
            return;
        FloatBlocks::iterator it = m_FloatBlocks.find(name.index);
        if (it != m_FloatBlocks.end() && it->second.count >= count)
        {
            memcpy(m_FloatStorage.data() + it->second.offset, values, sizeof(float) * size_t(count));
            it->second.count = count;
            return;
        }
        const size_t offset = m_FloatStorage.size();
        if (m_FloatStorage.capacity() < offset + size_t(count) && !m_FloatStorage.reserve(offset + size_t(count)))
            return;
        m_FloatStorage.resize_uninitialized(offset + size_t(count));
        if (count > 0)
            memcpy(m_FloatStorage.data() + offset, values, sizeof(float) * size_t(count));
        m_FloatBlocks[name.index] = FloatBlock { int(offset), count };
    }

    const float* PropertySheet::GetMatrix(const FastPropertyName& name, int* count) const
    {
        FloatBlocks::const_iterator it = m_FloatBlocks.find(name.index);
        if (it == m_FloatBlocks.end())
            return nullptr;
        if (count != nullptr)
            *count = it->second.count;
        return m_FloatStorage.data() + it->second.offset;
    }

    TexEnv* PropertySheet::GetTexEnv(const FastPropertyName& name) const
    {
        TexEnvs::const_iterator it = m_TexEnvs.find(name.index);
        return it != m_TexEnvs.end() ? it->second.texEnv : nullptr;
    }

    const PropertySheet::TexEnvEntry* PropertySheet::GetTexEnvEntry(const FastPropertyName& name) const
    {
        TexEnvs::const_iterator it = m_TexEnvs.find(name.index);
        return it != m_TexEnvs.end() ? &it->second : nullptr;
    }

    void PropertySheet::AddTextureVectors(const FastPropertyName& name, TexEnvEntry& entry)
    {
        struct VectorSlot { Vector4f** slot; const char* suffix; Vector4f initial; };
        const VectorSlot slots[] = {
            { &entry.scaleOffsetValue, "_ST", Vector4f(1, 1, 0, 0) },
            { &entry.texelSizeValue, "_TexelSize", Vector4f(1, 1, 1, 1) },
        };
        for (const VectorSlot& s : slots)
        {
            if (*s.slot != nullptr)
                continue;
            const EngineString vectorName = FormatString("%s%s", name.GetName(), s.suffix);
            int builtin = 0;
            if (BuiltinShaderParamNames::FindVector(vectorName.c_str(), &builtin) && HasGfxDevice())
            {
                static_assert(sizeof(BuiltinShaderVector) == sizeof(Vector4f), "built-in vectors are four floats");
                *s.slot = reinterpret_cast<Vector4f*>(&GetGfxDevice().GetBuiltinParamValues().GetWritableVector(builtin));
                continue;
            }
            const FastPropertyName id = ShaderPropertyID(vectorName.c_str());
            *s.slot = &m_Vectors.insert(std::make_pair(id.index, s.initial)).first->second;
        }
    }

    PropertySheet::TexEnvEntry& PropertySheet::GetOrCreateTexEnv(const FastPropertyName& name)
    {
        TexEnvs::iterator it = m_TexEnvs.find(name.index);
        if (it != m_TexEnvs.end())
            return it->second;
        TexEnvEntry entry;
        entry.texEnv = new TexEnv();
        entry.texEnv->SetOwner(this);
        AddTextureVectors(name, entry);
        return m_TexEnvs.insert(std::make_pair(name.index, entry)).first->second;
    }

    PropertySheet::TexEnvEntry& PropertySheet::InitTexEnvEntry(const FastPropertyName& name, TexEnv* texEnv, const TexEnvEntry* source)
    {
        TexEnvs::iterator existing = m_TexEnvs.find(name.index);
        if (existing != m_TexEnvs.end())
        {
            delete existing->second.texEnv;
            m_TexEnvs.erase(existing);
        }
        TexEnvEntry entry;
        entry.texEnv = texEnv;
        texEnv->SetOwner(this);
        AddTextureVectors(name, entry);
        if (source != nullptr)
        {
            if (source->scaleOffsetValue != nullptr)
                *entry.scaleOffsetValue = *source->scaleOffsetValue;
            if (source->texelSizeValue != nullptr)
                *entry.texelSizeValue = *source->texelSizeValue;
        }
        return m_TexEnvs.insert(std::make_pair(name.index, entry)).first->second;
    }

    void PropertySheet::WriteTexelSize(TexEnvEntry& entry, Texture* texture)
    {
        if (texture != nullptr)
            *entry.texelSizeValue = Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                float(texture->GetGLHeight()));
        else
            *entry.texelSizeValue = Vector4f(1, 1, 1, 1);
    }

    void PropertySheet::LogDimensionMismatch(const FastPropertyName& name, Texture* texture)
    {
        const TexEnv* env = GetTexEnv(name);
        if (texture == nullptr || env == nullptr)
            return;
        if (env->GetDeclaredDimension() == kTexDimAny || env->GetDeclaredDimension() == TextureDimension(texture->GetDimension()))
            return;
        const EngineString message = FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
            GetTextureDimensionName(TextureDimension(texture->GetDimension())), GetTextureDimensionName(env->GetDeclaredDimension()), name.GetName());
        LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
    }

    TexEnv* PropertySheet::SetTexture(const FastPropertyName& name, Texture* texture)
    {
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        AddTextureVectors(name, entry);
        if (texture != nullptr)
            entry.texEnv->SetTextureInfo(texture->GetTextureID(), TextureDimension(texture->GetDimension()), texture, entry.scaleOffsetValue);
        else
            entry.texEnv->SetTextureInfo(0, kTexDimNone, nullptr, entry.scaleOffsetValue);
        WriteTexelSize(entry, texture);
        LogDimensionMismatch(name, texture);
        *entry.scaleOffsetValue = entry.texEnv->GetScaleOffsetVector();
        return entry.texEnv;
    }

    void PropertySheet::SetTextureWithScaleAndOffset(const FastPropertyName& name, Texture* texture, float scaleX, float scaleY,
        float offsetX, float offsetY)
    {
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        AddTextureVectors(name, entry);
        if (texture != nullptr)
            entry.texEnv->SetTextureInfo(texture->GetTextureID(), TextureDimension(texture->GetDimension()), texture, entry.scaleOffsetValue);
        else
            entry.texEnv->SetTextureInfo(0, kTexDimNone, nullptr, entry.scaleOffsetValue);
        entry.texEnv->SetTextureOffset(offsetX, offsetY);
        entry.texEnv->SetTextureScale(scaleX, scaleY);
        *entry.scaleOffsetValue = entry.texEnv->GetScaleOffsetVector();
        WriteTexelSize(entry, texture);
        LogDimensionMismatch(name, texture);
    }

    void PropertySheet::SetTextureID(const FastPropertyName& name, TextureID id, int width, int height, float texelWidth,
        float texelHeight, float uvScaleX, float uvScaleY)
    {
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        if (id != 0)
        {
            entry.texEnv->SetTextureInfo(id, kTexDim2D, nullptr, entry.scaleOffsetValue);
            entry.texEnv->SetUVScale(uvScaleX, uvScaleY);
        }
        else
            entry.texEnv->SetTextureInfo(0, kTexDimNone, nullptr, entry.scaleOffsetValue);
        *entry.texelSizeValue = Vector4f(texelWidth, texelHeight, float(width), float(height));
        *entry.scaleOffsetValue = entry.texEnv->GetScaleOffsetVector();
    }

    void PropertySheet::SetTextureScale(const FastPropertyName& name, float x, float y)
    {
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        entry.texEnv->SetTextureScale(x, y);
        entry.scaleOffsetValue->x = entry.texEnv->GetScaleX() * entry.texEnv->GetUVScaleX();
        entry.scaleOffsetValue->y = entry.texEnv->GetScaleY() * entry.texEnv->GetUVScaleY();
    }

    void PropertySheet::SetTextureOffset(const FastPropertyName& name, float x, float y)
    {
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        entry.texEnv->SetTextureOffset(x, y);
        entry.scaleOffsetValue->z = entry.texEnv->GetOffsetX();
        entry.scaleOffsetValue->w = entry.texEnv->GetOffsetY();
    }

    void PropertySheet::SetTextureScaleOffsetComponent(const FastPropertyName& name, int index, float value)
    {
        if (index < 0 || index > 3)
            return;
        TexEnvEntry& entry = GetOrCreateTexEnv(name);
        entry.texEnv->SetTextureScaleOffsetComponent(index, value);
        const Vector4f full = entry.texEnv->GetScaleOffsetVector();
        (*entry.scaleOffsetValue)[index] = full[index];
    }

    bool PropertySheet::HasProperty(const FastPropertyName& name) const
    {
        const int id = name.index;
        return m_Floats.count(id) != 0 || m_Vectors.count(id) != 0 || m_FloatBlocks.count(id) != 0 || m_TexEnvs.count(id) != 0
            || m_Buffers.count(id) != 0;
    }

    const int* PropertySheet::GetBuffer(const FastPropertyName& name) const
    {
        static const int kNoBuffer = 0;
        Buffers::const_iterator it = m_Buffers.find(name.index);
        return it != m_Buffers.end() ? &it->second : &kNoBuffer;
    }

    const float* PropertySheet::FindFloat(const FastPropertyName& name) const
    {
        Floats::const_iterator it = m_Floats.find(name.index);
        return it != m_Floats.end() ? &it->second : nullptr;
    }

    const Vector4f* PropertySheet::FindVector(const FastPropertyName& name) const
    {
        Vectors::const_iterator it = m_Vectors.find(name.index);
        return it != m_Vectors.end() ? &it->second : nullptr;
    }

    void PropertySheet::LerpProperties(const PropertySheet& from, const PropertySheet& to, float t)
    {
        for (const Floats::value_type& f : from.m_Floats)
        {
            const float* target = to.FindFloat(FastPropertyName(f.first));
            m_Floats[f.first] = (1.0f - t) * f.second + t * (target != nullptr ? *target : 0.0f);
        }
        for (const Vectors::value_type& v : from.m_Vectors)
        {
            const Vector4f* target = to.FindVector(FastPropertyName(v.first));
            const Vector4f end = target != nullptr ? *target : Vector4f();
            Vector4f& out = m_Vectors[v.first];
            for (int i = 0; i < 4; ++i)
                out[i] = (1.0f - t) * v.second[i] + t * end[i];
        }
    }

    int PropertySheet::GetMemoryUsage() const
    {
        return int(sizeof(PropertySheet)) + 4 * int(m_FloatStorage.size()) + 20 * int(m_Vectors.size()) + 12 * int(m_FloatBlocks.size())
            + 16 * int(m_TexEnvs.size()) + 8 * int(m_Floats.size() + m_ColorNames.size() + m_Buffers.size());
    }

    void PropertySheet::ForgetTexture(Texture* texture)
    {
        for (TexEnvs::value_type& entry : m_TexEnvs)
            if (entry.second.texEnv->GetRegisteredTexture() == texture)
                entry.second.texEnv->SetRegistration(nullptr, 0);
    }
}
