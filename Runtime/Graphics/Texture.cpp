/*
 * Keeps the state that textures share: the device ID, the sampling settings, the texture
 * environments that use them, and the global anisotropy and size limits. A setter stores its value
 * and, if it changed, runs ApplySettings, which sends bounded parameters to the device and the mip
 * bias to the environments. Changing a global anisotropy limit works out the user range again and
 * reapplies every live texture. Environments are reached only through the hook table, whose empty
 * entries are skipped.
 */
#include "Runtime/Graphics/Texture.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kDefaultForcedMinAniso = 9;
    const int kDefaultGlobalMaxAniso = 16;

    // The two user values are the range in force, worked out by SetAnisoLimit from the mode and
    // the forced and global limits. Change those inputs without running it and the range goes
    // stale.
    struct GlobalTextureState
    {
        int anisoMode = kAnisoPerTexture;
        int forcedMinAniso = kDefaultForcedMinAniso;
        int globalMaxAniso = kDefaultGlobalMaxAniso;
        int userMinAniso = 1;
        int userMaxAniso = 16;
        int masterTextureLimit = 0;
    };
    GlobalTextureState s_State;

    template<class Function>
    void ForEachLiveTexture(Function function)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        Object::FindAllDerivedObjects(Texture::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
        {
            Object* object = Object::FindByInstanceID(id);
            // An ID without an object in memory gets one attempt at loading; if that gives
            // nothing, or something other than a texture, it is skipped.
            if (object == nullptr)
                object = Object::LoadByInstanceID(id);
            if (object != nullptr && object->IsDerivedFrom(Texture::GetClassIDStatic()))
                function(*static_cast<Texture*>(object));
        }
    }
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // Without a device the ID comes from a counter, so a texture can be created before or without
    // one.
    m_TexID = HasGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureIDFromCounter();
}

Texture::~Texture()
{
    // The derived parts are already destroyed here, so the call names this class's own version.
    Texture::ReleaseDeviceResources();
}

bool Texture::ReleaseDeviceResources()
{
    if (m_TexID != 0 && HasGfxDevice())
        GetGfxDevice().FreeTextureID(m_TexID);
    // Zero marks the ID as given back, so a second release does not free it again.
    m_TexID = 0;
    ReleaseTexEnvUsers();
    return true;
}

TexEnvUserHooks& GetTexEnvUserHooks()
{
    static TexEnvUserHooks hooks = {};
    return hooks;
}

int GetDeviceColorSpace(int storedColorSpace)
{
    // The stored colour space counts only while linear rendering is active; otherwise the device
    // is told 0.
    return GetActiveColorSpace() == kLinearColorSpace ? storedColorSpace : 0;
}

bool IsNPOTTextureAllowed(bool mipmapped)
{
    const int support = GetGraphicsCaps().npotSupport;
    // Level 2 allows every case, level 1 only textures without mipmaps, and other values allow
    // none.
    return support == 2 || (!mipmapped && support == 1);
}

void ApplyGLTextureSettings(const GLTextureSettings& settings, TextureID textureID, int dimension, bool hasMipMap,
    int colorSpace)
{
    int aniso;
    // Level 0 and nearest filtering opt out, even of a forced minimum. With a range of 9 to 16,
    // level 4 becomes 9, level 12 stays and level 20 becomes 16; with a range of 1 to 1, level 8
    // becomes 1.
    if (settings.m_Aniso == 0 || settings.m_FilterMode == kTexFilterNearest)
        aniso = 1;
    else if (settings.m_Aniso < s_State.userMinAniso)
        aniso = s_State.userMinAniso;
    else
        aniso = settings.m_Aniso < s_State.userMaxAniso ? settings.m_Aniso : s_State.userMaxAniso;
    if (!HasGfxDevice())
        return;
    // Stored settings can hold any number: the device gets the nearest mode it knows.
    const int filter = settings.m_FilterMode < kTexFilterNearest ? kTexFilterNearest
        : (settings.m_FilterMode > kTexFilterTrilinear ? kTexFilterTrilinear : settings.m_FilterMode);
    const int wrap = settings.m_WrapMode == kTexWrapRepeat ? kTexWrapRepeat : kTexWrapClamp;
    GetGfxDevice().SetTextureParams(textureID, TextureDimension(dimension), TextureFilterMode(filter),
        TextureWrapMode(wrap), aniso, hasMipMap, colorSpace);
}

void Texture::ApplySettings()
{
    ApplyGLTextureSettings(m_TextureSettings, m_TexID, GetDimension(), HasMipMap(), GetDeviceColorSpace(m_ColorSpace));
    // The bias is not among the device parameters above, so the environments have to be told
    // separately, and this happens even without a device.
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    // The raw number is kept; ApplyGLTextureSettings bounds only the copy it sends.
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

uintptr_t Texture::GetNativeTexturePtr() const
{
    return HasGfxDevice() ? GetGfxDevice().GetNativeTexturePointer(m_TexID) : 0;
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::AddTexEnvUser(ShaderLang::TexEnv* env)
{
    // The size before the push is the index the new entry will get. The environment needs it later
    // to name its place in RemoveTexEnvUser.
    if (GetTexEnvUserHooks().setRegistration != nullptr)
        GetTexEnvUserHooks().setRegistration(env, this, int(m_TexEnvUsers.size()));
    m_TexEnvUsers.push_back(env);
}

void Texture::RemoveTexEnvUser(ShaderLang::TexEnv* env, int index)
{
    const TexEnvUserHooks& hooks = GetTexEnvUserHooks();
    // An index that is out of range or belongs to another environment changes nothing.
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size() || m_TexEnvUsers[index] != env)
        return;
    ShaderLang::TexEnv* last = m_TexEnvUsers.back();
    // The last entry fills the gap, so removal takes constant time but does not keep the order.
    // Removing A at 0 from A, B, C leaves C, B, and the hook must tell C that its index is now 0,
    // or its own removal would later be refused.
    m_TexEnvUsers[index] = last;
    if (last != env && hooks.setRegistration != nullptr)
        hooks.setRegistration(last, this, index);
    m_TexEnvUsers.pop_back();
    if (hooks.setRegistration != nullptr)
        hooks.setRegistration(env, nullptr, 0);
}

void Texture::NotifyMipBiasChanged()
{
    if (GetTexEnvUserHooks().setMipBias != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setMipBias(env, GetMipBias());
}

void Texture::NotifyUVScaleChanged()
{
    if (GetTexEnvUserHooks().setUVScale != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setUVScale(env, m_UVScaleX, m_UVScaleY);
}

void Texture::ReleaseTexEnvUsers()
{
    // The list is being walked while the hook runs, so the hook must not add or remove users.
    if (GetTexEnvUserHooks().setRegistration != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setRegistration(env, nullptr, 0);
    m_TexEnvUsers.clear();
}

// Corrects the stored settings themselves: a filter of 7 becomes 2 and a wrap of -1 becomes 0.
// Nothing is sent to the device here.
void Texture::CheckConsistency()
{
    if (m_TextureSettings.m_FilterMode < 0)
        m_TextureSettings.m_FilterMode = 0;
    if (m_TextureSettings.m_FilterMode > 2)
        m_TextureSettings.m_FilterMode = 2;
    if (m_TextureSettings.m_WrapMode < 0)
        m_TextureSettings.m_WrapMode = 0;
    if (m_TextureSettings.m_WrapMode > 1)
        m_TextureSettings.m_WrapMode = 1;
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

void Texture::SetAnisoLimit(int mode, bool force)
{
    // Forcing is needed when the limits changed but the mode did not, as in
    // SetGlobalAnisotropicFilteringLimits.
    if (mode == s_State.anisoMode && !force)
        return;
    s_State.anisoMode = mode;
    if (mode == kAnisoDisabled)
    {
        s_State.userMinAniso = 1;
        s_State.userMaxAniso = 1;
    }
    else if (mode == kAnisoForceOn)
    {
        s_State.userMinAniso = s_State.forcedMinAniso;
        s_State.userMaxAniso = s_State.globalMaxAniso;
    }
    else
    {
        s_State.userMinAniso = 1;
        s_State.userMaxAniso = s_State.globalMaxAniso;
    }
    if (s_State.userMinAniso <= 0)
        ErrorString("gUserMinAniso < 1");
    if (s_State.userMaxAniso > 16)
        ErrorString("gUserMaxAniso > 16");
    // The device still holds the levels worked out from the old range, so each texture has to send
    // its own again.
    ForEachLiveTexture([](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetAnisoLimit()
{
    return s_State.anisoMode;
}

void Texture::SetGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax)
{
    // The default replaces -1 before the comparison below, so passing -1 twice while 9 and 16 are
    // in force returns early.
    if (forcedMin == -1)
        forcedMin = kDefaultForcedMinAniso;
    if (globalMax == -1)
        globalMax = kDefaultGlobalMaxAniso;
    if (forcedMin == s_State.forcedMinAniso && globalMax == s_State.globalMaxAniso)
        return;
    s_State.forcedMinAniso = forcedMin;
    s_State.globalMaxAniso = globalMax;
    SetAnisoLimit(s_State.anisoMode, true);
}

void Texture::GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = s_State.userMinAniso;
    maximum = s_State.userMaxAniso;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_State.masterTextureLimit)
        return;
    s_State.masterTextureLimit = limit;
    // Without a reload the limit is only stored, and this call leaves the textures already on the
    // device as they are.
    if (reloadTextures)
        ReloadAll(true, true, false);
}

int Texture::GetMasterTextureLimit()
{
    return s_State.masterTextureLimit;
}

namespace
{
    void (*s_ProceduralReload)(bool unload, bool upload) = nullptr;
}

void Texture::SetProceduralReloadFunction(void (*function)(bool unload, bool upload))
{
    s_ProceduralReload = function;
}

void Texture::ReloadAll(bool unload, bool upload, bool forceUnloadAll)
{
    ForEachLiveTexture([&](Texture& texture) {
        // Each texture is unloaded and uploaded again before the next one is touched, and the
        // procedural function runs once after them all.
        if (unload)
            texture.UnloadFromGfxDevice(forceUnloadAll);
        if (upload)
            texture.UploadToGfxDevice();
    });
    if (s_ProceduralReload != nullptr)
        s_ProceduralReload(unload, upload);
}

void Texture::ResetGlobalTextureState()
{
    // Only the stored values go back to their defaults. Live textures are not reapplied, and the
    // procedural reload function stays set.
    s_State = GlobalTextureState();
}

KESTO_IMPLEMENT_OBJECT_CLASS(Texture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Texture, nullptr, nullptr, nullptr)
