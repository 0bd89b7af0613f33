/*
 * Holds shader parameter values by property id in separate tables for floats, vectors, float
 * blocks, textures and buffers. A texture entry also publishes its tiling and texel size as
 * ordinary vectors, named after the texture with _ST and _TexelSize, so vector lookups find them.
 * Sheets are heap objects released through ThreadSharedObject, and a copy has texture environments
 * of its own that are registered with the same textures. The const getters hand out the live
 * tables, while the setters write through the id in FastPropertyName.
 */
#pragma once

#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "External/shaderlang/Library/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;
namespace Kesto { class Material; }

namespace ShaderLang
{
    class TexEnv;

    // Filled by the materials: sets a material's properties-changed flag.
    typedef void (*MaterialChangedHook)(Kesto::Material* material);
    void SetMaterialChangedHook(MaterialChangedHook hook);

    // Values of named shader parameters, by property id. Stored values keep their addresses
    // until the sheet is destroyed.
    class PropertySheet : public ThreadSharedObject
    {
    public:
        struct TexEnvEntry
        {
            TexEnv* texEnv = nullptr;
            // Tiling in x and y, offset in z and w. It includes the texture's UV scale: tiling 2
            // with UV scale 0.5 reads as 1.
            Vector4f* scaleOffsetValue = nullptr;
            // Holds 1/width, 1/height, width, height, so 4x8 gives (0.25, 0.125, 4, 8); without a
            // texture it is all ones.
            Vector4f* texelSizeValue = nullptr;
        };
        struct FloatBlock
        {
            // Index into m_FloatStorage rather than a pointer, so it stays right if the array
            // moves while growing.
            int offset;
            int count;
        };

        typedef ShaderMap<int, float> Floats;
        typedef ShaderMap<int, Vector4f> Vectors;
        typedef ShaderMap<int, FloatBlock> FloatBlocks;
        typedef ShaderMap<int, TexEnvEntry> TexEnvs;
        typedef ShaderSet<int> ColorNames;
        typedef ShaderMap<int, int> Buffers;

        PropertySheet();
        PropertySheet(const PropertySheet& other);
        ~PropertySheet() override;

        void SetFloat(const FastPropertyName& name, float value);
        // Returns true when the name had no vector yet and false when an existing one was
        // overwritten.
        bool SetVector(const FastPropertyName& name, const Vector4f& value);
        bool SetVectorComponents(const FastPropertyName& name, float x, float y, float z, float w)
        {
            return SetVector(name, Vector4f(x, y, z, w));
        }
        // A vector that does not exist yet starts as zeros: index 2 with value 5 gives (0, 0, 5,
        // 0).
        void SetVectorComponent(const FastPropertyName& name, int index, float value);
        // The count is in floats. Data no longer than the current block overwrites it in place;
        // longer data gets a new block at the end of the storage.
        void SetMatrix(const FastPropertyName& name, int count, const float* values);
        const float* GetMatrix(const FastPropertyName& name, int* count) const;

        TexEnv* SetTexture(const FastPropertyName& name, Texture* texture);
        void SetTextureID(const FastPropertyName& name, TextureID id, int width, int height, float texelWidth, float texelHeight,
            float uvScaleX, float uvScaleY);
        void SetTextureWithScaleAndOffset(const FastPropertyName& name, Texture* texture, float scaleX, float scaleY,
            float offsetX, float offsetY);
        void SetTextureScale(const FastPropertyName& name, float x, float y);
        void SetTextureOffset(const FastPropertyName& name, float x, float y);
        void SetTextureScaleOffsetComponent(const FastPropertyName& name, int index, float value);
        TexEnv* GetTexEnv(const FastPropertyName& name) const;
        const TexEnvEntry* GetTexEnvEntry(const FastPropertyName& name) const;
        TexEnvEntry& GetOrCreateTexEnv(const FastPropertyName& name);
        void AddTextureVectors(const FastPropertyName& name, TexEnvEntry& entry);
        // Takes the new environment over, adds its vectors and copies their values from the source entry.
        TexEnvEntry& InitTexEnvEntry(const FastPropertyName& name, TexEnv* texEnv, const TexEnvEntry* source);

        // The mark is separate from the values: a name that is merely marked does not count for
        // HasProperty.
        void MarkColorProperty(const FastPropertyName& name) { m_ColorNames.insert(name.index); }
        bool IsColorProperty(const FastPropertyName& name) const { return m_ColorNames.count(name.index) != 0; }
        bool HasProperty(const FastPropertyName& name) const;
        void SetBuffer(const FastPropertyName& name, int handle) { m_Buffers[name.index] = handle; }
        // An id without a buffer gives a pointer to 0, not null.
        const int* GetBuffer(const FastPropertyName& name) const;

        // The names come from the first sheet, and a float missing in the second counts as 0: from
        // 2 at t 0.25 gives 1.5.
        void LerpProperties(const PropertySheet& from, const PropertySheet& to, float t);
        int GetMemoryUsage() const;

        const float* FindFloat(const FastPropertyName& name) const;
        const Vector4f* FindVector(const FastPropertyName& name) const;

        const Floats& GetFloats() const { return m_Floats; }
        const Vectors& GetVectors() const { return m_Vectors; }
        const TexEnvs& GetTexEnvs() const { return m_TexEnvs; }
        const FloatBlocks& GetFloatBlocks() const { return m_FloatBlocks; }
        const dynamic_array<float>& GetFloatStorage() const { return m_FloatStorage; }

        Kesto::Material* GetOwner() const { return m_Owner; }
        void SetOwner(Kesto::Material* owner) { m_Owner = owner; }
        void MarkOwnerMaterialChanged();

        // Every environment of the sheet that is bound to the texture forgets it.
        void ForgetTexture(Texture* texture);

    private:
        void WriteTexelSize(TexEnvEntry& entry, Texture* texture);
        void LogDimensionMismatch(const FastPropertyName& name, Texture* texture);

        Floats m_Floats;
        Vectors m_Vectors;
        FloatBlocks m_FloatBlocks;
        dynamic_array<float> m_FloatStorage;
        TexEnvs m_TexEnvs;
        ColorNames m_ColorNames;
        Buffers m_Buffers;
        Kesto::Material* m_Owner;
    };
}
