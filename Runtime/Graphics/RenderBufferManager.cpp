/*
 * Lends out temporary render textures and takes them back for reuse. A texture handed out is
 * recorded by instance ID in the taken set; releasing it moves it to the free list, stamped with
 * the current frame. A later request with an equal description takes it from there, and the
 * per-frame collection destroys entries left too long. One manager serves the process through the
 * free functions at the end, which create it on demand or do nothing without it, depending on the
 * function.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    RenderBufferManager* s_Manager = nullptr;
    void (*s_PoolCleared)() = nullptr;

    // Reports the hook by name while it is unset.
    void ListRenderBufferHooksAtDefault(dynamic_array<const char*>& out)
    {
        if (s_PoolCleared == nullptr)
            out.push_back("poolCleared");
    }
    KESTO_REGISTER_HOOK_TABLE(RenderBufferHooks, ListRenderBufferHooksAtDefault);

    // A power of two shares no bit with its predecessor: 64 & 63 is 0, but 100 & 99 is 96. Zero
    // would pass that test, hence value > 0.
    bool IsPowerOfTwo(int value)
    {
        return value > 0 && (value & (value - 1)) == 0;
    }

    // Without the service the answer is false, so a readWrite of 0 then gives a buffer without
    // sRGB.
    bool IsLinearColorSpace()
    {
        int (*colorSpace)() = GetGfxDeviceServices().getPlayerSettingsColorSpace;
        return colorSpace != nullptr && colorSpace() == 1;
    }

    // A reference that no longer resolves to a texture is skipped.
    void DestroyTexture(const PPtr<RenderTexture>& reference)
    {
        if (RenderTexture* texture = reference.Get())
            DestroySingleObject(texture);
    }
}

// The allocators keep the address of the pool pointer, not the pool, which is made by the first
// node allocation. The pointers must therefore be null before the containers are built, which
// their declaration order ensures.
RenderBufferManager::RenderBufferManager()
    : m_FreePool(nullptr), m_TakenPool(nullptr), m_FreeTextures(RenderBufferPoolAllocator<FreeEntry>(&m_FreePool)),
    m_TakenTextures(std::less<int32_t>(), RenderBufferPoolAllocator<int32_t>(&m_TakenPool)), m_TempBuffers(0),
    m_CurrentFrame(0)
{
}

// List and set nodes live in pool blocks, so the containers are emptied before the pools are
// deleted.
RenderBufferManager::~RenderBufferManager()
{
    Cleanup();
    m_FreeTextures.clear();
    m_TakenTextures.clear();
    if (m_FreePool != nullptr)
        KESTO_DELETE(m_FreePool, kMemPoolAlloc);
    if (m_TakenPool != nullptr)
        KESTO_DELETE(m_TakenPool, kMemPoolAlloc);
}

bool RenderBufferManager::IsTaken(const RenderTexture* texture) const
{
    return texture != nullptr && m_TakenTextures.count(texture->GetInstanceID()) != 0;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
    int readWrite, int antiAliasing)
{
    GfxDevice* device = GetCurrentGfxDevice();
    // Defaults become concrete formats before the search, so a request for the default can reuse a
    // buffer asked for by its actual format.
    if (colorFormat == kRTFormatDefault)
        colorFormat = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    else if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    const bool cube = (flags & kRBCubemap) != 0;
    const int dimension = cube ? kTexDimCUBE : kTexDim2D;
    const int defaultHDR = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    bool sRGB = false;
    // 2 asks for sRGB, 0 follows the colour space and other values leave it off. The default HDR
    // format never gets sRGB.
    if (readWrite == 2)
        sRGB = colorFormat != defaultHDR;
    else if (readWrite == 0)
        sRGB = colorFormat != defaultHDR && IsLinearColorSpace();

    // Only a side of exactly -1 is replaced, so -1 x 64 takes the camera's width and keeps 64.
    // Adding 0.5 rounds to nearest: 480.6 becomes 481.
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        float rect[4];
        bool (*cameraRect)(float[4]) = GetGfxDeviceServices().getCurrentCameraPixelRect;
        if (cameraRect == nullptr || !cameraRect(rect))
            return nullptr;
        if (width == -1)
            width = int(rect[2] + 0.5f);
        if (height == -1)
            height = int(rect[3] + 0.5f);
    }
    // Sizes of neither -1 nor positive stay invalid.
    if (width < 1 || height < 1)
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const bool sampleOnlyDepth = (flags & kRBSampleOnlyDepth) != 0;
    const bool fromScript = (flags & kRBCreatedFromScript) != 0;

    // Releases append to the list, so the match released longest ago is taken. Entries whose
    // texture is gone are passed over and left for the collection.
    for (FreeList::iterator it = m_FreeTextures.begin(); it != m_FreeTextures.end(); ++it)
    {
        RenderTexture* texture = it->texture.Get();
        if (texture == nullptr)
            continue;
        if (texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat
            || texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB
            || texture->GetAntiAliasing() != antiAliasing || texture->GetSampleOnlyDepth() != sampleOnlyDepth
            || texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // The erase invalidates the iterator, so from here on only the texture pointer is used and
        // the loop ends by returning.
        m_TakenTextures.insert(texture->GetInstanceID());
        m_FreeTextures.erase(it);
        texture->ResetTextureSettings(1);
        // The script flag is not part of the match and may differ from the last use, so it is set
        // again.
        texture->SetCreatedFromScript(fromScript);
        if (fromScript)
            texture->DiscardContents(true, true);
        return texture;
    }

    // Counts new textures, not reuse, and supplies the number in the name.
    ++m_TempBuffers;
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemTexture, kRegisterNow));
    if (texture == nullptr)
        return nullptr;
    // The taken set is keyed by instance ID, so the ID must exist before the insert below. Reset
    // comes before the setters so that it cannot undo them.
    Object::AllocateInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(4);
    texture->SetName(FormatString("TempBuffer %d", m_TempBuffers).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetSampleOnlyDepth(sampleOnlyDepth);
    texture->SetCreatedFromScript(fromScript);
    texture->AwakeAfterLoad(4);
    m_TakenTextures.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A second release of the same texture also ends in this error, because the first one removed
    // its ID.
    TakenSet::iterator it = m_TakenTextures.find(texture->GetInstanceID());
    if (it == m_TakenTextures.end())
    {
        ErrorStringWithInstanceID("Attempting to release RenderTexture that were not gotten as a temp buffer",
            texture->GetInstanceID());
        return;
    }
    m_TakenTextures.erase(it);
    FreeEntry entry = { m_CurrentFrame, PPtr<RenderTexture>(texture) };
    m_FreeTextures.push_back(entry);
}

void RenderBufferManager::GarbageCollectTempBuffers()
{
    ++m_CurrentFrame;
    for (FreeList::iterator it = m_FreeTextures.begin(); it != m_FreeTextures.end();)
    {
        // A buffer released in frame 10 stays at 25 (difference 15) and goes at 26 (16). An entry
        // stamped later than the current frame goes too.
        if (m_CurrentFrame - it->frame > kUnusedFramesBeforeRelease || it->frame > m_CurrentFrame)
        {
            // Copied first, because the erase destroys the entry that holds the reference.
            const PPtr<RenderTexture> texture = it->texture;
            it = m_FreeTextures.erase(it);
            DestroyTexture(texture);
        }
        else
            ++it;
    }
}

void RenderBufferManager::Cleanup()
{
    // Runs while the textures still exist, so the listener can drop its references first.
    if (s_PoolCleared != nullptr)
        s_PoolCleared();
    // Swapping leaves the member empty before destruction starts. Both sets must use the same
    // pool, since standard containers with unequal allocators may not be swapped here.
    TakenSet taken{ std::less<int32_t>(), RenderBufferPoolAllocator<int32_t>(&m_TakenPool) };
    taken.swap(m_TakenTextures);
    // These buffers are still in their users' hands, whose pointers are invalid afterwards.
    for (int32_t id : taken)
        DestroyTexture(PPtr<RenderTexture>::FromInstanceID(id));
    taken.clear();
    FreeList free{ RenderBufferPoolAllocator<FreeEntry>(&m_FreePool) };
    free.swap(m_FreeTextures);
    for (const FreeEntry& entry : free)
        DestroyTexture(entry.texture);
}

RenderBufferManager& GetRenderBufferManager()
{
    if (s_Manager == nullptr)
        CreateRenderBufferManager();
    return *s_Manager;
}

RenderBufferManager* GetRenderBufferManagerPtr()
{
    return s_Manager;
}

void CreateRenderBufferManager()
{
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(RenderBufferManager, kMemGfxDevice)();
}

void DeleteRenderBufferManager()
{
    // The destructor runs Cleanup, so the hook is called here as well.
    if (s_Manager != nullptr)
        KESTO_DELETE(s_Manager, kMemGfxDevice);
}

void ReleaseUnusedRenderBuffers()
{
    if (s_Manager != nullptr)
        s_Manager->GarbageCollectTempBuffers();
}

void ReleaseAllRenderBuffers()
{
    if (s_Manager != nullptr)
        s_Manager->Cleanup();
}

void SetRenderBufferPoolClearedHook(void (*hook)())
{
    // Holds one hook; a new one replaces the last and null removes it. It is not tied to the
    // manager's lifetime.
    s_PoolCleared = hook;
}
