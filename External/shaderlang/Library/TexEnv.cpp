/*
 * Binds one texture property to what the device needs for drawing: a texture id, dimension, mip
 * bias and texture matrix. The setters store these values, PrepareData packs them into a
 * TexEnvData, and ApplyTexEnvData later hands that block to the device without needing the TexEnv.
 * While a Texture object is assigned, the TexEnv is registered in that texture's user list and
 * must leave it before it is reassigned or destroyed. Scale and offset are held twice, as plain
 * fields and as matrix elements, and have to change together.
 */
#include "External/shaderlang/Library/TexEnv.h"

#include <cmath>
#include <cstring>
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ShaderLang
{
    const char* GetTextureDimensionName(int dimension)
    {
        static const char* const kNames[] = { "NONE", "1D", "2D", "3D", "cubemap", "any" };
        return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "NONE";
    }

    TexEnv::TexEnv()
        : m_Dimension(kTexDimNone), m_DeclaredDimension(kTexDimAny), m_TextureID(0), m_EffectiveTextureID(0),
          m_RegisteredTexture(nullptr), m_RegistrationIndex(0), m_Owner(nullptr), m_ScaleOffsetLink(nullptr),
          m_UVScale { 1.0f, 1.0f }, m_MipBias(0.0f), m_MatrixName(-1), m_Scale { 1.0f, 1.0f }, m_Offset { 0.0f, 0.0f },
          m_Identity(true), m_TexGen(kTexGenDisabled), m_DefaultTexture(-1)
    {
    }

    TexEnv::TexEnv(const char* matrixName, const char* defaultTextureName, TextureDimension dimension, TexGenMode texGen)
        : TexEnv()
    {
        m_DefaultTexture = ShaderPropertyID(defaultTextureName != nullptr ? defaultTextureName : "").index;
        // With a named matrix the transform is unknown until draw time, so it cannot be marked as
        // identity.
        const bool hasMatrix = matrixName != nullptr && matrixName[0] != '\0';
        if (hasMatrix)
            m_MatrixName = ShaderPropertyID(matrixName).index;
        m_Identity = !hasMatrix;
        m_Dimension = m_DeclaredDimension = dimension;
        m_TexGen = texGen;
    }

    // Copies the values but not the ties to other objects. The registration index is the other
    // object's place in the user list, so the copy has to register itself; the owner and the
    // scale/offset link stay with the original.
    TexEnv::TexEnv(const TexEnv& other)
        : m_Dimension(other.m_Dimension), m_DeclaredDimension(other.m_DeclaredDimension), m_TextureID(other.m_TextureID),
          m_EffectiveTextureID(other.m_EffectiveTextureID), m_RegisteredTexture(nullptr), m_RegistrationIndex(0),
          m_Owner(nullptr), m_ScaleOffsetLink(nullptr), m_UVScale { other.m_UVScale[0], other.m_UVScale[1] },
          m_MipBias(other.m_MipBias), m_Matrix(other.m_Matrix), m_MatrixName(other.m_MatrixName),
          m_Scale { other.m_Scale[0], other.m_Scale[1] }, m_Offset { other.m_Offset[0], other.m_Offset[1] },
          m_Identity(other.m_Identity), m_TexGen(other.m_TexGen), m_DefaultTexture(other.m_DefaultTexture)
    {
        if (other.m_RegisteredTexture != nullptr)
            other.m_RegisteredTexture->AddTexEnvUser(this);
    }

    TexEnv::~TexEnv()
    {
        EndTextureRegistration();
    }

    // Does nothing when not registered, so it can be called repeatedly and from the destructor.
    void TexEnv::EndTextureRegistration()
    {
        if (m_RegisteredTexture != nullptr)
            m_RegisteredTexture->RemoveTexEnvUser(this, m_RegistrationIndex);
        m_RegisteredTexture = nullptr;
        m_RegistrationIndex = 0;
    }

    void TexEnv::MarkOwnerChanged()
    {
        if (m_Owner != nullptr)
            m_Owner->MarkOwnerMaterialChanged();
    }

    // Stores the texture and works out the id that is really drawn. With id 0 that is the default
    // texture's, taken from the built-in or global properties as they are now; a later change
    // there is not followed until this is called again.
    void TexEnv::SetTextureInfo(TextureID id, TextureDimension dimension, Texture* texture, Vector4f* scaleOffsetLink)
    {
        m_ScaleOffsetLink = scaleOffsetLink;
        m_TextureID = id;
        if (id != 0)
            m_EffectiveTextureID = id;
        else if (m_DefaultTexture != -1)
        {
            const FastPropertyName name(m_DefaultTexture);
            const TexEnv* fallback = nullptr;
            if (name.IsBuiltin())
                fallback = GetBuiltinTexEnv(name.BuiltinIndex());
            else if (GetGlobalProperties() != nullptr)
                fallback = GetGlobalProperties()->GetTexEnv(name);
            m_EffectiveTextureID = fallback != nullptr ? fallback->m_EffectiveTextureID : 0;
        }
        else
            m_EffectiveTextureID = 0;
        m_Dimension = dimension;
        // Reset first, so that without a Texture object no scale or bias of the previous one
        // remains.
        m_UVScale[0] = m_UVScale[1] = 1.0f;
        m_MipBias = 0.0f;
        if (texture != nullptr)
        {
            m_UVScale[0] = texture->GetUVScaleX();
            m_UVScale[1] = texture->GetUVScaleY();
            m_MipBias = texture->GetMipBias();
            // Must come before the new registration, which replaces the texture and index needed
            // to leave the old list.
            EndTextureRegistration();
            texture->AddTexEnvUser(this);
            // Without the hooks the texture cannot record itself here.
            if (m_RegisteredTexture == nullptr)
                SetRegistration(texture, int(texture->GetTexEnvUsers().size()) - 1);
            // A mismatch is only logged; the texture stays assigned.
            if (m_DeclaredDimension != kTexDimAny && m_DeclaredDimension != TextureDimension(texture->GetDimension()))
            {
                const EngineString message = FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                    GetTextureDimensionName(TextureDimension(texture->GetDimension())), GetTextureDimensionName(m_DeclaredDimension));
                LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
            }
        }
        else
            EndTextureRegistration();
    }

    // Draws a bare texture id that has no Texture object. m_TextureID and the dimension keep their
    // values, and dropping the link means later UV scale changes are no longer written to the old
    // target.
    void TexEnv::SetRawTexture(TextureID id, float uvScaleX, float uvScaleY)
    {
        m_EffectiveTextureID = id;
        m_MipBias = 0.0f;
        EndTextureRegistration();
        m_UVScale[0] = uvScaleX;
        m_UVScale[1] = uvScaleY;
        m_ScaleOffsetLink = nullptr;
    }

    Vector4f TexEnv::GetScaleOffsetVector() const
    {
        // Only the scale takes in the texture's UV scale: a scale of 2 with a UV scale of 0.5
        // gives 1, while the offset passes through unchanged.
        return Vector4f(m_Scale[0] * m_UVScale[0], m_Scale[1] * m_UVScale[1], m_Offset[0], m_Offset[1]);
    }

    void TexEnv::SetUVScale(float x, float y)
    {
        m_UVScale[0] = x;
        m_UVScale[1] = y;
        // The linked vector holds a computed copy, so it has to be rewritten whenever the UV scale
        // changes.
        if (m_ScaleOffsetLink != nullptr)
            *m_ScaleOffsetLink = GetScaleOffsetVector();
        MarkOwnerChanged();
    }

    void TexEnv::SetMipBias(float bias)
    {
        m_MipBias = bias;
        MarkOwnerChanged();
    }

    void TexEnv::SetTextureScale(float x, float y)
    {
        // Values within a millionth of 1, such as 1.0000005, become exactly 1. m_Identity is left
        // as it was: an untouched transform stays identity, while one with an offset must not
        // become it.
        if (std::fabs(x - 1.0f) < 1e-6f && std::fabs(y - 1.0f) < 1e-6f)
        {
            m_Scale[0] = m_Scale[1] = 1.0f;
            m_Matrix[0] = m_Matrix[5] = 1.0f;
            return;
        }
        m_Scale[0] = x;
        m_Scale[1] = y;
        m_Identity = false;
        // Elements 0 and 5 scale x and y; 12 and 13, used for the offset, are the translation in
        // this column-by-column layout.
        m_Matrix[0] = x;
        m_Matrix[5] = y;
    }

    void TexEnv::SetTextureOffset(float x, float y)
    {
        // Near-zero offsets become exactly 0 and, as with the scale, leave m_Identity alone.
        if (std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f)
        {
            m_Offset[0] = m_Offset[1] = 0.0f;
            m_Matrix[12] = m_Matrix[13] = 0.0f;
            return;
        }
        m_Offset[0] = x;
        m_Offset[1] = y;
        m_Identity = false;
        m_Matrix[12] = x;
        m_Matrix[13] = y;
    }

    // Index 0 and 1 are the x and y scale, 2 and 3 the x and y offset. Nothing is rounded here, so
    // even writing 1 to component 0 ends the identity state.
    void TexEnv::SetTextureScaleOffsetComponent(int index, float value)
    {
        m_Identity = false;
        switch (index)
        {
            case 0: m_Scale[0] = value; break;
            case 1: m_Scale[1] = value; break;
            case 2: m_Offset[0] = value; break;
            case 3: m_Offset[1] = value; break;
            default: return;
        }
        m_Matrix[0] = m_Scale[0];
        m_Matrix[5] = m_Scale[1];
        m_Matrix[12] = m_Offset[0];
        m_Matrix[13] = m_Offset[1];
    }

    void TexEnv::SetTextureMatrix(const float matrix[16])
    {
        // A matrix name would win over the stored matrix in PrepareData, so it has to go for these
        // values to be used.
        m_MatrixName = -1;
        memcpy(m_Matrix.m_Data, matrix, sizeof(m_Matrix.m_Data));
        m_Identity = false;
    }

    void TexEnv::ResetTextureTransform()
    {
        m_MatrixName = -1;
        m_Matrix.SetIdentity();
        m_Identity = true;
        m_Scale[0] = m_Scale[1] = 1.0f;
        m_Offset[0] = m_Offset[1] = 0.0f;
    }

    // Fills the block that ApplyTexEnvData sends to the device. It may also change this object,
    // since a default texture chosen here is kept for later calls.
    void TexEnv::PrepareData(int propertyID, const PropertySheet* sheet, TexEnvData& out, int stageMatrixName)
    {
        memset(&out, 0, sizeof(out));
        if (m_EffectiveTextureID == 0)
        {
            m_EffectiveTextureID = GetDefaultTextureForDimension(m_DeclaredDimension);
            if (m_Dimension == kTexDimNone || m_Dimension == kTexDimAny)
                m_Dimension = kTexDim2D;
        }
        // A property without a texture of its own draws its default one, of the declared kind.
        TextureDimension dimension = m_Dimension;
        // If the dimension is still open, a cube property whose default texture supplied the id is
        // sent as a cube map, and the others as 2D.
        if (m_TextureID == 0 && m_EffectiveTextureID != 0 && (dimension == kTexDimNone || dimension == kTexDimAny))
            dimension = m_DeclaredDimension == kTexDimCUBE ? kTexDimCUBE : kTexDim2D;
        out.textureID = m_EffectiveTextureID;
        out.nameID = propertyID;
        out.mipBias = m_MipBias;
        // Bits 0 to 3 hold the dimension, bits 4 to 7 the texgen mode and 0x100 the identity mark.
        // Dimension 2 with texgen 1 gives 0x12, or 0x112 with an identity matrix.
        out.flags = (uint32_t(dimension) & 15) | ((uint32_t(m_TexGen) & 15) << 4);
        bool identity = m_Identity;
        // The stage's matrix name takes precedence over this object's own. A named matrix is never
        // marked identity, whatever it contains.
        const int matrixName = stageMatrixName != -1 ? stageMatrixName : m_MatrixName;
        if (matrixName != -1)
        {
            ResolveMatrixValue(FastPropertyName(matrixName), m_Matrix.m_Data, sheet, out.matrix);
            identity = false;
        }
        else
            memcpy(out.matrix, m_Matrix.m_Data, sizeof(out.matrix));
        if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
        {
            // Scales the x and y rows in all four columns, translation included: with a UV scale
            // of 0.5, an element 12 of 0.25 becomes 0.125. Only the output changes, so repeated
            // calls do not add up.
            for (int column = 0; column < 4; ++column)
            {
                out.matrix[column * 4] *= m_UVScale[0];
                out.matrix[column * 4 + 1] *= m_UVScale[1];
            }
            identity = false;
        }
        if (identity)
            out.flags |= 0x100;
    }

    // Takes id, dimension and texture from the Texture object while keeping the current
    // scale/offset link. A null texture clears the assignment and leaves both texel size targets
    // untouched.
    void TexEnv::SetFromTexture(Texture* texture, Vector4f* texelSizeOut, int builtinVectorIndex)
    {
        if (texture == nullptr)
        {
            SetTextureInfo(0, kTexDimNone, nullptr, m_ScaleOffsetLink);
            return;
        }
        SetTextureInfo(texture->GetTextureID(), TextureDimension(texture->GetDimension()), texture, m_ScaleOffsetLink);
        const Vector4f texelSize(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
            float(texture->GetGLHeight()));
        if (texelSizeOut != nullptr)
            *texelSizeOut = texelSize;
        // An index outside the built-in vectors skips this step, as does running without a device.
        if (builtinVectorIndex >= 0 && builtinVectorIndex < kShaderVecCount && HasGfxDevice())
        {
            BuiltinShaderVector& v = GetGfxDevice().GetBuiltinParamValues().GetWritableVector(builtinVectorIndex);
            v = BuiltinShaderVector { texelSize.x, texelSize.y, texelSize.z, texelSize.w };
        }
    }

    void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetTexture(kShaderFragment, unit, samplerUnit, data.textureID, data.GetDimension(), data.mipBias);
        // Texture transforms are set for units 0 to 7 only; higher units get just the texture.
        if (unit >= 0 && unit < 8)
            device.SetTextureTransform(unit, data.GetDimension(), data.GetTexGen(), data.IsIdentity(), data.matrix);
    }

    // Only cube and 3D textures depend on a capability; every other dimension is reported as
    // supported.
    bool IsTextureDimensionSupported(TextureDimension dimension)
    {
        if (dimension == kTexDimCUBE)
            return GetGraphicsCaps().hasCubeMapTextures;
        if (dimension == kTexDim3D)
            return GetGraphicsCaps().has3DTextures;
        return true;
    }
}
