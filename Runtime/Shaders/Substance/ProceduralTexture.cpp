/*
 * Holds one material output as a texture whose pixels come from one of three sources: a one-pixel
 * placeholder, baked pixels loaded with the object, or a result computed by the substance system.
 * Waking uploads the baked pixels when there are some and the placeholder otherwise, and
 * UploadResult later replaces either. The uploads set kDeviceTextureExists and m_State, and Unload
 * resets both. Baked bytes are dropped once uploaded, so UploadToGfxDevice reads the object from
 * disk again, while a readable material gets a CPU copy of computed pixels for GetPixels32.
 */
#include "Runtime/Shaders/Substance/ProceduralTexture.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_BakedData(kMemTexture)
{
}

ProceduralTexture::~ProceduralTexture()
{
    // RemoveTexture finds the work to cancel through m_Material, so a texture that was never given
    // the raw pointer looks its owner up by instance ID first. The type check guards the cast.
    if (m_Material == nullptr)
    {
        Object* object = Object::FindByInstanceIDLocked(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && object->IsDerivedFrom(ProceduralMaterial::GetClassIDStatic()))
            m_Material = static_cast<ProceduralMaterial*>(object);
    }
    // Pending results are keyed by texture pointer, so the system has to drop them before this
    // object goes away.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveTexture(this);
    // No material keeps a pointer to this texture (clones share their source's outputs).
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ProceduralMaterial::GetClassIDStatic(), &materials, false);
    for (Object* object : materials)
        static_cast<ProceduralMaterial*>(object)->ForgetTexture(this);
    Unload();
    m_BakedData.clear_dealloc();
}

void ProceduralTexture::AwakeOnLoadingThread()
{
    SetFormat(m_Format);
    // Stored value 3 is turned into 4 here, which is the value later uploads pass to the device.
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

void ProceduralTexture::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // The result is discarded: the reference is dereferenced only for its side effect, and not
    // when bit 2 of the mode is set.
    if ((mode & 2) == 0)
        (void)m_SubstanceMaterial.Get();
    // A texture that already shows baked or computed pixels is left alone, so waking it again does
    // not replace a result with older pixels.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty() && (m_State == kNothingUploaded || m_State == kPlaceholder))
        UploadBakedData();
    else if (m_State == kNothingUploaded)
        UploadPlaceholder();
    AwakeOnLoadingThread();
}

void ProceduralTexture::SetSubstanceMaterial(ProceduralMaterial* material)
{
    // The first material wins; another can be set only after ForgetMaterial has cleared the
    // pointer.
    if (m_Material == nullptr)
        m_Material = material;
}

void ProceduralTexture::ResetCurrentParameters()
{
    // With width 0, the next result of a real size differs from the current parameters, so
    // UploadResult asks for new storage.
    m_CurrentWidth = m_CurrentHeight = m_CurrentMipCount = 0;
    m_CurrentFormat = 48;
}

void ProceduralTexture::SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters)
{
    m_BakedData.resize_uninitialized(size);
    if (size != 0)
        memcpy(m_BakedData.data(), data, size);
    m_BakedParameters = parameters;
}

void ProceduralTexture::ApplySamplerSettings(bool mipmaps)
{
    ApplyGLTextureSettings(m_TextureSettings, m_TexID, 2, mipmaps, GetDeviceColorSpace(m_ColorSpace));
}

void ProceduralTexture::Unload()
{
    if ((m_DeviceFlags & kDeviceTextureExists) == 0)
        return;
    // The flag and the state are reset even without a device, so the bookkeeping stays the same in
    // both cases.
    if (HasGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_DeviceFlags &= ~kDeviceTextureExists;
    m_State = kNothingUploaded;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // Width 0 means there is no baked description, and whatever is shown now stays.
    if (m_BakedParameters.width == 0)
        return;
    // The bytes were released after an earlier upload, so they must come from disk. If there is no
    // manager or the reload fails, the flag stays set and the next call tries again.
    if (m_BakedDataDropped)
    {
        if (PersistentManager* manager = GetPersistentManagerPtr())
            if (manager->ReloadObjectFromDisk(this))
            {
                m_BakedDataDropped = false;
                m_State = kNothingUploaded;
                if (!m_BakedData.empty())
                    UploadBakedData();
            }
        return;
    }
    UploadBakedData();
}

void ProceduralTexture::UploadBakedData()
{
    Unload();
    const TextureParameters& p = m_BakedParameters;
    // Stored layouts can claim anything: never hand the device more than the copy holds.
    const int kLargestSide = 1 << 16;
    // The sides are bounded and the format is checked before the size is calculated, so a corrupt
    // description yields an expected size of 0 and takes the error path below.
    const bool described = p.width > 0 && p.height > 0 && p.width <= kLargestSide && p.height <= kLargestSide &&
        IsValidTextureFormat(p.textureFormat) && p.mipLevels >= 1 && p.mipLevels <= CalculateMipMapCount3D(p.width, p.height, 1);
    const int64_t expected = described ? CalculateMipMapsSize(p.width, p.height, p.textureFormat, p.mipLevels) : 0;
    if (expected <= 0 || int64_t(m_BakedData.size()) < expected)
    {
        ErrorStringWithInstanceID("Procedural texture baked data does not match its description", GetInstanceID());
        // Clearing the description as well makes its width 0, so later wakes and device uploads no
        // longer try these bytes.
        m_BakedData.clear();
        m_BakedParameters = TextureParameters();
        UploadPlaceholder();
        return;
    }
    if (HasGfxDevice())
        GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), int(m_BakedData.size()), p.width, p.height,
            p.textureFormat, p.mipLevels, 1u, 0, m_LightmapFormat, GetDeviceColorSpace(m_ColorSpace));
    m_DeviceFlags |= kDeviceTextureExists;
    m_State = kBaked;
    ApplySamplerSettings(p.mipLevels != 1);
    m_CurrentWidth = p.width;
    m_CurrentHeight = p.height;
    m_CurrentMipCount = p.mipLevels;
    m_CurrentFormat = p.textureFormat;
    SetTexelSize(1.0f / float(p.width), 1.0f / float(p.height));
    // The device now has the pixels, so the CPU copy is released; the flag sends the next
    // UploadToGfxDevice to disk.
    m_BakedData.clear();
    m_BakedDataDropped = true;
}

void ProceduralTexture::UploadPlaceholder()
{
    Unload();
    // Format 5 stores alpha first, as GetPixels32 reads it, so these bytes are alpha 255, red 0,
    // green 0, blue 255: one opaque blue pixel. The current size and format fields are not
    // updated, so they do not describe the placeholder.
    static const uint8_t kPixel[4] = { 0xFF, 0x00, 0x00, 0xFF };
    if (HasGfxDevice())
        GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, kPixel, 4, 1, 1, 5, 1, 1u, 0, m_LightmapFormat, 0);
    m_DeviceFlags |= kDeviceTextureExists;
    m_State = kPlaceholder;
    ApplySamplerSettings(false);
}

void ProceduralTexture::UploadResult(SubstanceTexture& result)
{
    if (result.mipmapCount == 0)
        result.mipmapCount = uint8_t(CalculateMipMapCount3D(result.level0Width, result.level0Height, 1));
    const int width = result.level0Width;
    const int height = result.level0Height;
    const int mips = result.mipmapCount;
    // The existing device texture is reused only if size, mip count and format all match the last
    // upload; otherwise it is deleted and the upload asks for new storage.
    const bool newStorage = width != m_CurrentWidth || height != m_CurrentHeight || mips != m_CurrentMipCount ||
        m_DeviceFormat != m_CurrentFormat;
    if (newStorage)
        Unload();
    const int64_t size = CalculateMipMapsSize(width, height, m_DeviceFormat, mips + 1);
    // The quality limit drops top levels but keeps at least one. With 5 mips, a limit of 2 skips 2
    // and a limit of 9 skips 4; a negative limit skips none.
    int skip = std::min(GetMasterTextureLimit(), mips - 1);
    skip = std::max(skip, 0);
    if (HasGfxDevice() && result.buffer != nullptr)
        GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, static_cast<const uint8_t*>(result.buffer), int(size), width,
            height, m_DeviceFormat, mips, newStorage ? 1u : 0u, skip, m_LightmapFormat, GetDeviceColorSpace(m_ColorSpace));
    m_DeviceFlags |= kDeviceTextureExists;
    m_CurrentWidth = width;
    m_CurrentHeight = height;
    m_CurrentMipCount = mips;
    m_CurrentFormat = m_DeviceFormat;
    if (width > 0 && height > 0)
        SetTexelSize(1.0f / float(width), 1.0f / float(height));
    // Only formats 4 and 5 are copied, the two that GetPixels32 can decode. The copy holds the
    // first level alone, at 4 bytes per pixel: 64 bytes for a 4 x 4 output.
    if (m_Material != nullptr && m_Material->IsReadable() && (m_DeviceFormat == 4 || m_DeviceFormat == 5) &&
        result.buffer != nullptr)
    {
        TextureParameters parameters;
        parameters.width = width;
        parameters.height = height;
        parameters.mipLevels = mips;
        parameters.textureFormat = m_DeviceFormat;
        SetBakedData(static_cast<const uint8_t*>(result.buffer), size_t(width) * size_t(height) * 4, parameters);
        m_BakedDataDropped = false;
    }
    // A clone replaces its source in the material only now, after its own pixels were uploaded, so
    // the material shows the source's texture until then.
    if ((m_DeviceFlags & kRebindMaterial) != 0)
        RebindMaterialTextures();
    ApplySamplerSettings(mips != 1);
    m_State = kGenerated;
}

void ProceduralTexture::RebindMaterialTextures()
{
    if (m_Material != nullptr)
    {
        if (m_Material->GetPropertiesIfBuilt() == nullptr)
            m_Material->BuildProperties();
        // Matching names are collected first, so SetTexture never runs while the saved texture map
        // is being iterated. The match is by device texture ID, which finds the slots still
        // showing the clone's source.
        std::vector<FastPropertyName> names;
        for (const auto& entry : m_Material->GetSavedProperties().m_TexEnvs)
        {
            Texture* bound = m_Material->GetTexture(entry.first);
            if (bound != nullptr && bound->GetTextureID() == m_ReplacedTextureID)
                names.push_back(entry.first);
        }
        for (const FastPropertyName& name : names)
            m_Material->SetTexture(name, this);
    }
    // Cleared even without a material, so the rebinding is tried once per clone.
    m_DeviceFlags &= ~kRebindMaterial;
}

bool ProceduralTexture::GetPixels32(int x, int y, int blockWidth, int blockHeight, ColorRGBA32* out, int outCount) const
{
    const char* name = m_Material != nullptr ? m_Material->GetName() : "";
    if (m_Format != kFormatRaw)
    {
        WarningString(FormatString("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", name).c_str());
        return false;
    }
    if (m_Material == nullptr || !m_Material->IsReadable())
    {
        WarningString(FormatString("The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its texture outputs.", name).c_str());
        return false;
    }
    const int format = m_BakedParameters.textureFormat;
    if (m_BakedData.empty() || (format != 4 && format != 5) || out == nullptr || blockWidth <= 0 || blockHeight <= 0)
        return false;
    const int width = m_BakedParameters.width;
    const int height = m_BakedParameters.height;
    // The 64-bit product keeps large stored sizes from overflowing before they are compared with
    // the bytes held.
    if (int64_t(width) * height * 4 > int64_t(m_BakedData.size()))
        return false;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are done in 64 bits so that a large block width cannot wrap around.
    const int x1 = int(std::min<int64_t>(int64_t(x) + blockWidth, width));
    const int y1 = int(std::min<int64_t>(int64_t(y) + blockHeight, height));
    if (x0 >= x1 || y0 >= y1)
        return false;
    bool any = false;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
        {
            // The output index counts from the requested corner, not the clipped one. For x = -1,
            // y = 0 and a 4 x 2 block on a texture 4 wide, px runs from 0 to 2 and pixel (0, 0)
            // lands in out[1]; out[0] is left untouched.
            const int64_t index = int64_t(py - y) * blockWidth + (px - x);
            if (index < 0 || index >= outCount)
                continue;
            const uint8_t* p = m_BakedData.data() + (size_t(py) * width + px) * 4;
            ColorRGBA32& c = out[index];
            if (format == 4)
            {
                c.r = p[0]; c.g = p[1]; c.b = p[2]; c.a = p[3];
            }
            else
            {
                c.a = p[0]; c.r = p[1]; c.g = p[2]; c.b = p[3];
            }
            any = true;
        }
    return any;
}

ProceduralTexture* ProceduralTexture::Clone(ProceduralMaterial& material)
{
    ProceduralTexture* clone = static_cast<ProceduralTexture*>(
        Object::CreateByClassID(ProceduralTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // Mode 4 lacks bit 2 and the clone has no baked pixels yet, so this uploads the placeholder.
    clone->AwakeAfterLoad(4);
    clone->m_SubstanceMaterial = PPtr<ProceduralMaterial>::FromInstanceID(material.GetInstanceID());
    clone->m_Material = &material;
    clone->m_SubstanceTextureUID = m_SubstanceTextureUID;
    clone->m_Type = m_Type;
    clone->m_AlphaSource = m_AlphaSource;
    clone->m_Format = m_Format;
    clone->m_DeviceFormat = m_DeviceFormat;
    // Remembers which device texture the clone stands in for; RebindMaterialTextures looks for
    // this ID after the first result.
    clone->m_ReplacedTextureID = m_TexID;
    clone->SetName(GetName());
    clone->m_DeviceFlags |= kRebindMaterial;
    if (clone->m_LightmapFormat != m_LightmapFormat)
    {
        clone->m_LightmapFormat = m_LightmapFormat;
        clone->ApplySettings();
    }
    return clone;
}

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    // Calls the NamedObject version directly, so the texture settings, lightmap format and colour
    // space are transferred below, by this class.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // A remapping pass is interested only in object references, and the material is the only one
    // here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_Format, "Format");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    if constexpr (TransferFunction::IsReading())
    {
        // Applies the same rule as SetFormat: a stored 3 becomes compressed with device format 33,
        // while 1 stays raw with device format 4.
        if (m_Format > 1)
            m_Format = kFormatCompressed;
        m_DeviceFormat = m_Format == kFormatRaw ? 4 : 33;
    }
}

KESTO_IMPLEMENT_OBJECT_CLASS(ProceduralTexture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ProceduralTexture, nullptr, nullptr, nullptr)
