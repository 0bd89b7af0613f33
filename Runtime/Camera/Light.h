/*
 * Declares the scene light together with its shadow settings, its enums and the table through
 * which it drives halos and flares. Transfer carries the stored settings; UpdateDerivedValues
 * turns them into colour, texture, keyword and cone factors, which the getters expose and the pass
 * setup functions bind. Position and rotation are cached copies of the transform. The device
 * record has its own validity flag, which code that changes its inputs must clear.
 */
#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LinkedList.h"

class Texture;
struct MessageData;

// The lens flare asset, referenced here by id only.
struct LightFlareClass
{
    static int GetClassIDStatic() { return 121; }
    static const char* GetClassStringStatic() { return "Flare"; }
};

// Light kinds: the device's LightType (spot, directional, point) and baked-only area lights.
enum { kLightArea = kLightPoint + 1 };
enum LightRenderMode { kLightRenderModeAuto = 0, kLightRenderModeImportant = 1, kLightRenderModeNotImportant = 2 };
enum LightmappingMode { kLightmappingRealtimeOnly = 0, kLightmappingAuto = 1, kLightmappingBakedOnly = 2 };
// Chooses the matrix that BuildLightTextureMatrix makes; kLightTextureNone makes none.
enum LightTextureMode { kLightTextureSpot = 0, kLightTexturePoint = 1, kLightTextureDirectionalCookie = 2, kLightTextureNone = 3 };
// The values index the keyword name and index arrays in the source file, so the order here and
// there must match. kLightKeywordCount must stay last because it sizes both arrays.
enum LightKeyword { kLightKeywordSpot = 0, kLightKeywordDirectional, kLightKeywordDirectionalCookie, kLightKeywordPoint,
    kLightKeywordPointCookie, kLightKeywordCount };

// Shadow options stored as a nested block of the light. The numeric limits are enforced by
// Light::CheckConsistency, not here.
struct ShadowSettings
{
    int m_Type = 0;
    // -1 defers to the current quality level; see GetEffectiveShadowResolution.
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    // Limited to 0 to 10.
    float m_Bias = 0.05f;
    // Limited to 1 to 8.
    float m_Softness = 4.0f;
    // Limited to 0.1 to 5.
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 2048);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// The halo and flare managers, filled by the flare and halo layer; empty slots do nothing.
struct LightEffectSlots
{
    // Returns the handle that later calls pass back; 0 means that no halo was made.
    int (*addHalo)() = nullptr;
    void (*updateHalo)(int handle, const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layerMask) = nullptr;
    void (*deleteHalo)(int handle) = nullptr;
    // Returns a handle as well, but here -1 means failure, so the two kinds of handle must not be
    // tested alike.
    int (*addFlare)() = nullptr;
    // When directional is true, position holds the light's forward axis instead of a place in the
    // world.
    void (*updateFlare)(int handle, int flareInstanceID, const Vector3f& position, bool directional, float brightness,
        const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreLayerMask) = nullptr;
    void (*deleteFlare)(int handle) = nullptr;
};
const LightEffectSlots& GetLightEffectSlots();
// Copies the whole table, so a slot left null in the argument switches that call off.
void SetLightEffectSlots(const LightEffectSlots& slots);

// A scene light: serialized settings, derived values the render loops read, and its entry in
// the light manager.
class Light : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(Light, Behaviour, 108, false)
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    // Setters of the managed properties.
    void SetType(int type);
    void SetColor(const ColorRGBA& color);
    void SetIntensity(float intensity);
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetShadows(int type);
    void SetActuallyLightmapped(bool baked);
    void SetCookie(Texture* cookie);
    void SetFlareInstanceID(int instanceID);
    void SetRenderMode(int mode);
    // The shadow value setters store what they are given, without clamping and without telling the
    // manager. SetShadows does notify it, because it changes whether and how the light casts
    // shadows.
    void SetShadowStrength(float value) { m_Shadows.m_Strength = value; }
    void SetShadowBias(float value) { m_Shadows.m_Bias = value; }
    void SetShadowSoftness(float value) { m_Shadows.m_Softness = value; }
    void SetShadowSoftnessFade(float value) { m_Shadows.m_SoftnessFade = value; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    void SetLightmappingMode(int mode) { m_Lightmapping = mode; }
    // The refresh creates or deletes the halo at once, according to the new flag and whether the
    // light is active.
    void SetDrawHalo(bool draw) { m_DrawHalo = draw; RefreshHalo(); }

    int GetType() const { return m_Type; }
    const ColorRGBA& GetColor() const { return m_Color; }
    // The colour converted to the active colour space and multiplied by intensity, as sent to
    // shaders and the device.
    const ColorRGBA& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int GetRenderMode() const { return m_RenderMode; }
    int GetLightmappingMode() const { return m_Lightmapping; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    int GetShadows() const { return m_Shadows.m_Type; }
    int GetEffectiveShadowResolution() const;
    Texture* GetCookie() const;
    int GetCookieInstanceID() const { return m_Cookie.GetInstanceID(); }
    int GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    Texture* GetLightTexture() const;
    int GetLightTextureMode() const { return m_LightTextureMode; }
    int GetLightKeyword() const { return m_LightKeyword; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    bool IsDeviceLightValid() const { return m_DeviceLightValid; }
    // Current only while IsDeviceLightValid returns true; ApplyDeviceLight rebuilds a stale record
    // before it sends it.
    const GfxVertexLight& GetDeviceLight() const { return m_DeviceLight; }

    // Transform values cached when the light is added or its transform changes.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The world matrix without scale, from the cached values (safe on worker threads).
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    // The cached rotation applied to an axis.
    Vector3f RotateDirection(const Vector3f& direction) const;

    const float* GetScreenRect() const { return m_ScreenRect; }
    void SetScreenRect(float x, float y, float width, float height);

    ListNode<Light>& GetListNode() { return m_ListNode; }

    bool IsRenderable() const;
    float AttenuationAtSqrDistance(float sqrDistance) const;
    void BuildLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    void BindColorAndTexture(float blend) const;
    void SelectLightKeyword() const;
    void SetupPixelLightPass(float blend) const;
    void ApplyDeviceLight(int index);
    void BuildDeviceLight();
    // Only clears the flag; the record itself is rebuilt on the next ApplyDeviceLight.
    void InvalidateDeviceLight() { m_DeviceLightValid = false; }

    void UpdateDerivedValues();
    void RefreshHalo();
    void RefreshFlare();
    // Has to run before the refresh functions when the transform has changed, since they read the
    // cached values.
    void CacheTransform();
    void OnTransformChanged(MessageData& data);

private:
    void NotifyManager();

    // Being linked here is the class's test for whether the manager holds this light. The
    // destructor unlinks it.
    ListNode<Light> m_ListNode;
    // Rotation and translation without scale, which lets the inverse rotation be taken as the
    // transpose.
    Matrix4x4f m_WorldToLocal;
    Vector3f m_WorldPosition;
    ShadowSettings m_Shadows;
    ColorRGBA m_Color;
    // Derived and not stored by Transfer; UpdateDerivedValues must run after a load to fill it.
    ColorRGBA m_FinalColor;
    // May refer to any object: RefreshFlare checks that the id resolves and passes only the id on.
    PPtr<LightFlareClass> m_Flare;
    PPtr<Texture> m_Cookie;
    BitField m_CullingMask;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    // This and the next field follow from m_SpotAngle and must be recomputed whenever it changes.
    // The spot texture matrix divides by the cotangent.
    float m_CotanHalfSpotAngle;
    float m_InvCosHalfSpotAngle;
    int m_RenderMode;
    int m_Lightmapping;
    // A plain int, since it holds the device's light types and also kLightArea.
    int m_Type;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped;
    // The texture actually bound: the cookie if there is one, otherwise the attenuation texture
    // for a point light, the shared spot cookie for a spot light, or none for a directional light.
    PPtr<Texture> m_LightTexture;
    int m_LightTextureMode;
    int m_LightKeyword;
    // 0 while no halo exists.
    int m_HaloHandle;
    // -1 while no flare exists.
    int m_FlareHandle;
    GfxVertexLight m_DeviceLight;
    bool m_DeviceLightValid;
    // In the order x, y, width, height; all zero until SetScreenRect is called.
    float m_ScreenRect[4];
};

// The curve the built-in attenuation texture is filled from (t = squared distance / squared range).
float AttenuationCurve(float t);
// The factor for squared distance in 1 / (1 + factor * distance * distance), 25 divided by the
// squared range.
float QuadraticAttenuationForRange(float range);
// The gamma-to-linear rule for one colour channel; rgb converted when the colour space is linear.
float GammaToLinearChannel(float c);
bool ActiveColorSpaceIsLinear();
ColorRGBA LightColorInActiveSpace(const ColorRGBA& color);
// The class into the engine's class table.
void InstallLightClassImplementation();
void RegisterClass_Light();

// Remapping passes visit just the two object references and return, as the other fields hold none.
// A new reference must therefore be added in both places, the early block and the full list.
template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_Flare, "m_Flare");
        return;
    }
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 2048);
    transfer.Transfer(m_Color, "m_Color", 2048);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 2048);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 2048);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 2048);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // The two bools before this take less than a full word, so the stream is aligned before the
    // next fields.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
