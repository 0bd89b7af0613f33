#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Texture;

namespace ShaderLang
{
    class PropertySheet;

    // The device-facing record of one texture binding.
    struct TexEnvData
    {
        TextureID textureID;
        int nameID;
        float mipBias;
        // Bits 0-3 dimension, 4-7 texture-generation mode, bit 8 the matrix is the identity.
        uint32_t flags;
        float matrix[16];

        TextureDimension GetDimension() const { return TextureDimension(flags & 15); }
        TexGenMode GetTexGen() const { return TexGenMode((flags >> 4) & 15); }
        bool IsIdentity() const { return (flags & 0x100) != 0; }
    };
    static_assert(sizeof(TexEnvData) == 80, "the binding record is 80 bytes");

    const char* GetTextureDimensionName(int dimension);

    // One texture property: the bound texture, its dimension, the texture matrix from tiling,
    // texture-coordinate generation and mip bias.
    class TexEnv
    {
    public:
        TexEnv();
        // From a property declaration: matrix property name, default texture name, dimension, tex-gen.
        TexEnv(const char* matrixName, const char* defaultTextureName, TextureDimension dimension, TexGenMode texGen);
        TexEnv(const TexEnv& other);
        ~TexEnv();
        TexEnv& operator=(const TexEnv&) = delete;

        void SetTextureInfo(TextureID id, TextureDimension dimension, Texture* texture, Vector4f* scaleOffsetLink);
        void SetRawTexture(TextureID id, float uvScaleX, float uvScaleY);
        void SetUVScale(float x, float y);
        void SetMipBias(float bias);
        void SetTexGen(TexGenMode mode) { m_TexGen = mode; }
        // The matrix property (-1 for none) whose value transforms the coordinates.
        void SetMatrixName(int propertyID) { m_MatrixName = propertyID; }
        void SetIdentity(bool identity) { m_Identity = identity; }
        void SetTextureScale(float x, float y);
        void SetTextureOffset(float x, float y);
        void SetTextureScaleOffsetComponent(int index, float value);
        void SetTextureMatrix(const float matrix[16]);
        void ResetTextureTransform();

        // A texture stage's matrix property (not -1) takes the place of the environment's own
        // matrix, as a matrix property of the declaration does.
        void PrepareData(int propertyID, const PropertySheet* sheet, TexEnvData& out, int stageMatrixName = -1);
        void SetFromTexture(Texture* texture, Vector4f* texelSizeOut, int builtinVectorIndex);

        // Kept by the texture's user list.
        void SetRegistration(Texture* texture, int index) { m_RegisteredTexture = texture; m_RegistrationIndex = index; }
        void EndTextureRegistration();

        TextureDimension GetDimension() const { return m_Dimension; }
        TextureDimension GetDeclaredDimension() const { return m_DeclaredDimension; }
        void SetDeclaredDimension(TextureDimension dimension) { m_DeclaredDimension = dimension; }
        TextureID GetTextureID() const { return m_TextureID; }
        TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
        Texture* GetRegisteredTexture() const { return m_RegisteredTexture; }
        int GetRegistrationIndex() const { return m_RegistrationIndex; }
        PropertySheet* GetOwner() const { return m_Owner; }
        void SetOwner(PropertySheet* owner) { m_Owner = owner; }
        Vector4f* GetScaleOffsetLink() const { return m_ScaleOffsetLink; }
        float GetUVScaleX() const { return m_UVScale[0]; }
        float GetUVScaleY() const { return m_UVScale[1]; }
        float GetMipBias() const { return m_MipBias; }
        const Matrix4x4f& GetMatrix() const { return m_Matrix; }
        int GetMatrixName() const { return m_MatrixName; }
        float GetScaleX() const { return m_Scale[0]; }
        float GetScaleY() const { return m_Scale[1]; }
        float GetOffsetX() const { return m_Offset[0]; }
        float GetOffsetY() const { return m_Offset[1]; }
        bool IsIdentity() const { return m_Identity; }
        TexGenMode GetTexGen() const { return m_TexGen; }
        int GetDefaultTextureName() const { return m_DefaultTexture; }
        // The scale-offset vector of the current fields.
        Vector4f GetScaleOffsetVector() const;

    private:
        void MarkOwnerChanged();

        TextureDimension m_Dimension;
        TextureDimension m_DeclaredDimension;
        TextureID m_TextureID;
        TextureID m_EffectiveTextureID;
        Texture* m_RegisteredTexture;
        int m_RegistrationIndex;
        PropertySheet* m_Owner;
        Vector4f* m_ScaleOffsetLink;
        float m_UVScale[2];
        float m_MipBias;
        Matrix4x4f m_Matrix;
        int m_MatrixName;
        float m_Scale[2];
        float m_Offset[2];
        bool m_Identity;
        TexGenMode m_TexGen;
        int m_DefaultTexture;
    };

    // Hands a binding record to the current device: the texture always, the transform on units 0-7.
    void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data);
    bool IsTextureDimensionSupported(TextureDimension dimension);
}
