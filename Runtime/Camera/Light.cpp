/*
 * Turns a light's stored settings into what rendering needs: a final colour, a light texture with
 * its matrix and shader keyword, and a device light record. Setters store a value, clear the
 * device light flag where the record depends on it, and call UpdateDerivedValues, which also
 * refreshes the halo and flare. The transform is cached when the light joins the manager or moves,
 * and the matrix, direction and effect code works from that cache. The device record is rebuilt
 * only when ApplyDeviceLight finds it stale. Halo and flare calls go through a shared table of
 * function pointers.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // One table shared by all lights. Its slots are null until SetLightEffectSlots copies in a
    // filled table, so each call through it is preceded by a null check.
    LightEffectSlots s_EffectSlots;
    FastPropertyName s_LightTexture0;
    const char* const kLightKeywordNames[kLightKeywordCount] = { "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE" };
    // Indexed by LightKeyword, in the same order as the names above. -1 means the index has not
    // been looked up yet.
    int s_LightKeywordIndices[kLightKeywordCount] = { -1, -1, -1, -1, -1 };

    const float kPi = 3.14159265358979323846f;

    // Looks the keyword up by name on first use and keeps the index. The argument is used as an
    // array index unchecked, so it must lie between 0 and kLightKeywordCount - 1.
    int LightKeywordIndex(int keyword)
    {
        if (s_LightKeywordIndices[keyword] < 0)
            s_LightKeywordIndices[keyword] = GetShaderKeywordIndex(kLightKeywordNames[keyword]);
        return s_LightKeywordIndices[keyword];
    }
}

const LightEffectSlots& GetLightEffectSlots()
{
    return s_EffectSlots;
}

void SetLightEffectSlots(const LightEffectSlots& slots)
{
    s_EffectSlots = slots;
}

bool ActiveColorSpaceIsLinear()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the answer is false, so colours are then passed through unconverted.
    return settings != nullptr && settings->GetActiveColorSpace() == 1;
}

ColorRGBA LightColorInActiveSpace(const ColorRGBA& c)
{
    if (!ActiveColorSpaceIsLinear())
        return c;
    // Alpha is not a colour intensity and keeps its value.
    return ColorRGBA(GammaToLinearChannel(c.r), GammaToLinearChannel(c.g), GammaToLinearChannel(c.b), c.a);
}

float GammaToLinearChannel(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

float AttenuationCurve(float t)
{
    const float a = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64f)
        return a;
    if (t > 1.0f)
        return 0.0f;
    return a * (1.0f - (t - 0.64f) / 0.36f);
}

// Scales the squared distance so that the curve's 25 * t comes out: range 10 gives 0.25, and at
// distance 10 that is 0.25 * 100 = 25.
float QuadraticAttenuationForRange(float range)
{
    return 25.0f / (range * range);
}

// The two cone factors are the cotangent and inverse cosine of 15 degrees, half of the default 30
// degree spot angle, and must change along with it. Halo handle 0 and flare handle -1 both mean
// that no effect exists. Texture mode and keyword are starting values which UpdateDerivedValues
// replaces to suit the type.
Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ListNode(this), m_CullingMask(0xFFFFFFFFu), m_Intensity(1.0f), m_Range(10.0f),
      m_SpotAngle(30.0f), m_CookieSize(10.0f), m_CotanHalfSpotAngle(3.7320509f), m_InvCosHalfSpotAngle(1.0352762f),
      m_RenderMode(0), m_Lightmapping(1), m_Type(kLightPoint), m_DrawHalo(false), m_ActuallyLightmapped(false),
      m_LightTextureMode(kLightTextureNone), m_LightKeyword(kLightKeywordDirectional), m_HaloHandle(0), m_FlareHandle(-1),
      m_DeviceLightValid(false)
{
    m_ListNode.ClearLinks();
    m_WorldToLocal.SetIdentity();
    m_WorldPosition = Vector3f(0, 0, 0);
    m_Color = ColorRGBA(1, 1, 1, 1);
    m_FinalColor = ColorRGBA(1, 1, 1, 1);
    m_DeviceLight.position[3] = 1.0f;
    m_DeviceLight.spotDirection[2] = 1.0f;
    m_DeviceLight.spotDirection[3] = 1.0f;
    m_DeviceLight.color[3] = 1.0f;
    m_DeviceLight.type = kLightDirectional;
    std::fill(m_ScreenRect, m_ScreenRect + 4, 0.0f);
}

// The list node is a member of the light, so a node left linked would leave the list pointing into
// freed memory.
Light::~Light()
{
    if (m_ListNode.IsInList())
        m_ListNode.RemoveFromList();
}

void Light::Reset()
{
    Super::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBA(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = kLightmappingAuto;
    // Kept in step with the 30 degree angle set above, as in the constructor.
    m_CotanHalfSpotAngle = 3.7320509f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_RenderMode = kLightRenderModeAuto;
    m_DrawHalo = false;
    m_Type = kLightPoint;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
}

// Brings loaded or newly set values into the ranges the rest of the class relies on, and drops a
// cookie that does not fit the light type. SetSpotAngle and SetCookie also run it, so each of them
// rechecks all the fields here, not just its own.
void Light::CheckConsistency()
{
    Super::CheckConsistency();
    Texture* cookie = m_Cookie.Get();
    if (cookie != nullptr)
    {
        const bool cube = cookie->IsDerivedFrom(89);
        // A point light needs a cookie of the cube class and the other types need one that is not.
        // A point light with a flat texture compares true with false and loses it, as does a spot
        // light with a cube texture. Clearing the local pointer also skips the square test below.
        if ((m_Type == kLightPoint) != cube)
        {
            m_Cookie = PPtr<Texture>();
            cookie = nullptr;
        }
    }
    if (cookie != nullptr && m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
    {
        ErrorStringWithInstanceID("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
        m_Cookie = PPtr<Texture>();
    }
    // NaN fails every comparison; the clamps below map it to the lower bound.
    m_Range = m_Range >= 0.0f ? m_Range : 0.0f;
    // Keeps the half angle between 0.5 and 89.5 degrees, so that neither the sine nor the cosine
    // that UpdateDerivedValues divides by can be zero.
    m_SpotAngle = m_SpotAngle >= 1.0f ? std::min(m_SpotAngle, 179.0f) : 1.0f;
    m_CookieSize = m_CookieSize >= 0.0f ? m_CookieSize : 0.0f;
    m_Intensity = m_Intensity >= 0.0f ? std::min(m_Intensity, 8.0f) : 0.0f;
    m_Shadows.m_Bias = m_Shadows.m_Bias >= 0.0f ? std::min(m_Shadows.m_Bias, 10.0f) : 0.0f;
    m_Shadows.m_Softness = m_Shadows.m_Softness >= 1.0f ? std::min(m_Shadows.m_Softness, 8.0f) : 1.0f;
    m_Shadows.m_SoftnessFade = m_Shadows.m_SoftnessFade >= 0.1f ? std::min(m_Shadows.m_SoftnessFade, 5.0f) : 0.1f;
}

void Light::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Only a live light already in the manager's list is refreshed here; one that is not yet
    // listed gets the same work from AddToManager. A mode with its lowest bit set skips the block
    // too.
    if ((mode & 1) == 0 && GetEnabled() && IsActive() && m_ListNode.IsInList())
    {
        CacheTransform();
        if (LightManager* manager = GetLightManagerPtr())
            manager->UpdateMainLight(this);
        RefreshHalo();
        RefreshFlare();
    }
    m_DeviceLightValid = false;
    // Runs for every light, listed or not. It sends the halo and flare again, this time with the
    // flare colour computed from the loaded settings.
    UpdateDerivedValues();
}

// The transform is cached first because the halo and flare are placed from the cached position and
// rotation.
void Light::AddToManager()
{
    CacheTransform();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(this);
    RefreshHalo();
    RefreshFlare();
}

// Undoes AddToManager and can be called twice: list membership and both handles are tested first
// and the handles are reset afterwards. The resets also make a later refresh ask for a new halo or
// flare instead of updating a deleted one.
void Light::RemoveFromManager()
{
    if (m_ListNode.IsInList())
    {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(this);
        else
            m_ListNode.RemoveFromList();
    }
    if (m_HaloHandle != 0)
    {
        if (s_EffectSlots.deleteHalo != nullptr)
            s_EffectSlots.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (s_EffectSlots.deleteFlare != nullptr)
            s_EffectSlots.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// Copies position and rotation from the Transform. The matrix is taken without scale, so its upper
// 3x3 part is a rotation whose inverse is simply its transpose; RotateDirection and
// GetLocalToWorldMatrixNoScale depend on this. Without a game object or Transform the previous
// values stay.
void Light::CacheTransform()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentDerivedFrom(Transform::GetClassIDStatic())) : nullptr;
    if (transform == nullptr)
        return;
    m_WorldToLocal = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

void Light::OnTransformChanged(MessageData&)
{
    // A light outside the manager need not follow its transform, since AddToManager reads it
    // afresh. UpdateDerivedValues is called here to move the halo and flare.
    if (IsAddedToManager())
    {
        CacheTransform();
        UpdateDerivedValues();
    }
    m_DeviceLightValid = false;
}

Matrix4x4f Light::GetLocalToWorldMatrixNoScale() const
{
    Matrix4x4f m;
    // Swapping row and column transposes the rotation, which inverts it. The translation is not
    // derived from the matrix but comes from the cached position.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.Get(row, column) = m_WorldToLocal.Get(column, row);
    m.SetPosition(m_WorldPosition);
    return m;
}

// Multiplies by the transposed matrix to go from light space to world space. For (0, 0, 1) only
// the third row of the cached matrix remains, and that row is the light's forward axis in the
// world.
Vector3f Light::RotateDirection(const Vector3f& d) const
{
    const Matrix4x4f& w = m_WorldToLocal;
    return Vector3f(w.Get(0, 0) * d.x + w.Get(1, 0) * d.y + w.Get(2, 0) * d.z,
        w.Get(0, 1) * d.x + w.Get(1, 1) * d.y + w.Get(2, 1) * d.z,
        w.Get(0, 2) * d.x + w.Get(1, 2) * d.y + w.Get(2, 2) * d.z);
}

void Light::SetScreenRect(float x, float y, float width, float height)
{
    m_ScreenRect[0] = x;
    m_ScreenRect[1] = y;
    m_ScreenRect[2] = width;
    m_ScreenRect[3] = height;
}

// A light that is not in the list is not reported, because the manager should weigh only lights it
// holds.
void Light::NotifyManager()
{
    if (m_ListNode.IsInList())
        if (LightManager* manager = GetLightManagerPtr())
            manager->UpdateMainLight(this);
}

// The derived values are rebuilt before the manager is told, so whatever it reads from the light
// is already up to date. SetColor and SetIntensity keep the same order.
void Light::SetType(int type)
{
    m_Type = type;
    m_DeviceLightValid = false;
    UpdateDerivedValues();
    NotifyManager();
}

void Light::SetColor(const ColorRGBA& color)
{
    m_Color = color;
    m_DeviceLightValid = false;
    UpdateDerivedValues();
    NotifyManager();
}

void Light::SetIntensity(float intensity)
{
    // Same limits as in CheckConsistency: 12 becomes 8, and negative or NaN input becomes 0.
    m_Intensity = intensity >= 0.0f ? std::min(intensity, 8.0f) : 0.0f;
    m_DeviceLightValid = false;
    UpdateDerivedValues();
    NotifyManager();
}

void Light::SetRange(float range)
{
    m_Range = range >= 0.0f ? range : 0.0f;
    m_DeviceLightValid = false;
    // Needed although no cone or colour value depends on the range, because the halo size does.
    UpdateDerivedValues();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    // Applies the 1 to 179 degree limits, so 200 is stored as 179, before the cone factors are
    // computed from the angle.
    CheckConsistency();
    m_DeviceLightValid = false;
    UpdateDerivedValues();
}

void Light::SetShadows(int type)
{
    m_Shadows.m_Type = type;
    NotifyManager();
}

// No derived value depends on this flag, so only the device record is marked stale and the manager
// told.
void Light::SetActuallyLightmapped(bool baked)
{
    if (m_ActuallyLightmapped == baked)
        return;
    m_ActuallyLightmapped = baked;
    m_DeviceLightValid = false;
    NotifyManager();
}

// Compares instance ids, with 0 standing for no cookie, to avoid needless work. CheckConsistency
// may reject the new cookie at once, so it must run before UpdateDerivedValues picks the light
// texture. The device record holds no texture and stays valid.
void Light::SetCookie(Texture* cookie)
{
    const int id = cookie != nullptr ? cookie->GetInstanceID() : 0;
    if (id == m_Cookie.GetInstanceID())
        return;
    m_Cookie = PPtr<Texture>(cookie);
    CheckConsistency();
    UpdateDerivedValues();
}

void Light::SetFlareInstanceID(int instanceID)
{
    if (instanceID == m_Flare.GetInstanceID())
        return;
    m_Flare.SetInstanceID(instanceID);
    // An inactive light only stores the id; its flare is created when AddToManager refreshes it.
    if (GetEnabled() && IsActive())
        RefreshFlare();
}

void Light::SetRenderMode(int mode)
{
    m_RenderMode = mode;
    m_DeviceLightValid = false;
}

// A resolution of -1 means that the light has none of its own and follows the current quality
// level; without quality settings the result is 0.
int Light::GetEffectiveShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Get();
}

Texture* Light::GetLightTexture() const
{
    return m_LightTexture.Get();
}

// Rejects spot and point lights too small to light anything. Directional and area lights fall to
// the default and pass.
bool Light::IsRenderable() const
{
    switch (m_Type)
    {
    case kLightSpot: return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    case kLightPoint: return m_Range >= 1e-8f;
    default: return true;
    }
}

// The plain curve without the fade of AttenuationCurve, so it does not reach zero at the range.
// With range 10, distance 5 gives 1 / (1 + 25 * 25 / 100), about 0.138, and distance 10 gives 1 /
// 26.
float Light::AttenuationAtSqrDistance(float sqrDistance) const
{
    return 1.0f / (1.0f + sqrDistance * 25.0f / (m_Range * m_Range));
}

// Builds the matrix from world space to light texture coordinates. Products apply from right to
// left: into light space first, then scaling, then projection or offset. In the mode without a
// texture the output is left untouched, so the caller must pass in an initialised matrix.
void Light::BuildLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f scale;
    switch (m_LightTextureMode)
    {
    case kLightTextureSpot:
    {
        Matrix4x4f projection;
        // Makes w equal to 2 * z * tan(half angle), so dividing by w puts the cone edge at 0.5
        // from the centre. At 30 degrees and depth 10 the edge lies at x = 2.68 and w is 5.36
        // before range scaling, which cancels out in the division.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        const float s = 1.0f / m_Range;
        scale.SetScale(Vector3f(s, s, s));
        out = projection * scale * worldToLight;
        break;
    }
    case kLightTexturePoint:
    {
        // Distances become fractions of the range, so the edge of the lit sphere has length 1.
        const float s = 1.0f / m_Range;
        scale.SetScale(Vector3f(s, s, s));
        out = scale * worldToLight;
        break;
    }
    case kLightTextureDirectionalCookie:
    {
        const float s = 1.0f / m_CookieSize;
        // Depth is flattened because a directional cookie looks the same at any distance. With
        // size 10, local x from -5 to 5 becomes -0.5 to 0.5, and the offset below moves that to 0
        // to 1.
        scale.SetScale(Vector3f(s, s, 0.0f));
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        out = translate * scale * worldToLight;
        break;
    }
    default:
        break;
    }
}

// Blend scales all four colour components, alpha included. When there is no light texture, the
// global one bound earlier stays in place.
void Light::BindColorAndTexture(float blend) const
{
    WriteBuiltinVector("_LightColor0", m_FinalColor.r * blend, m_FinalColor.g * blend, m_FinalColor.b * blend, m_FinalColor.a * blend);
    Texture* texture = m_LightTexture.Get();
    if (texture != nullptr)
        if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
            globals->SetTexture(s_LightTexture0, texture);
}

void Light::SelectLightKeyword() const
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The keywords are global, so the one left by the previous light has to be switched off before
    // this light's own is switched on.
    for (int i = 0; i < kLightKeywordCount; ++i)
        keywords.Disable(LightKeywordIndex(i));
    if (m_LightKeyword >= 0 && m_LightKeyword < kLightKeywordCount)
        keywords.Enable(LightKeywordIndex(m_LightKeyword));
}

// Sets the shader state for one light in its own pass. The w component tells the two position
// forms apart: 0 for a direction, 1 for a point in the world.
void Light::SetupPixelLightPass(float blend) const
{
    if (m_Type == kLightDirectional)
    {
        // The light shines along its +Z axis, so -Z points back towards it, which is what the
        // shader value holds.
        const Vector3f towards = RotateDirection(Vector3f(0, 0, -1));
        WriteBuiltinVector("_WorldSpaceLightPos0", towards.x, towards.y, towards.z, 0.0f);
    }
    else
        WriteBuiltinVector("_WorldSpaceLightPos0", m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f);
    Matrix4x4f matrix;
    BuildLightTextureMatrix(m_WorldToLocal, matrix);
    WriteBuiltinMatrix("_LightMatrix0", matrix);
    SelectLightKeyword();
    BindColorAndTexture(blend);
}

// Fills the device record from the cached transform and settings. Types without a cone carry a
// spot angle of -1. Type, colour and range are written for every type, and the record counts as
// valid even for an unsupported type, so the error is not repeated until something marks it stale.
void Light::BuildDeviceLight()
{
    GfxVertexLight& d = m_DeviceLight;
    switch (m_Type)
    {
    case kLightSpot:
    {
        const Vector3f forward = RotateDirection(Vector3f(0, 0, 1));
        d.position[0] = m_WorldPosition.x; d.position[1] = m_WorldPosition.y; d.position[2] = m_WorldPosition.z; d.position[3] = 1.0f;
        d.spotDirection[0] = forward.x; d.spotDirection[1] = forward.y; d.spotDirection[2] = forward.z; d.spotDirection[3] = 0.0f;
        d.quadAtten = QuadraticAttenuationForRange(m_Range);
        d.spotAngle = m_SpotAngle;
        break;
    }
    case kLightDirectional:
    {
        const Vector3f forward = RotateDirection(Vector3f(0, 0, 1));
        // Holds the direction the light travels, the opposite sign to the value
        // SetupPixelLightPass writes.
        d.position[0] = forward.x; d.position[1] = forward.y; d.position[2] = forward.z; d.position[3] = 0.0f;
        d.quadAtten = 0.0f;
        d.spotAngle = -1.0f;
        d.spotDirection[0] = 1.0f; d.spotDirection[1] = 0.0f; d.spotDirection[2] = 0.0f; d.spotDirection[3] = 0.0f;
        break;
    }
    case kLightPoint:
        d.position[0] = m_WorldPosition.x; d.position[1] = m_WorldPosition.y; d.position[2] = m_WorldPosition.z; d.position[3] = 1.0f;
        d.spotAngle = -1.0f;
        d.quadAtten = QuadraticAttenuationForRange(m_Range);
        d.spotDirection[0] = 1.0f; d.spotDirection[1] = 0.0f; d.spotDirection[2] = 0.0f; d.spotDirection[3] = 0.0f;
        break;
    case kLightArea:
        break;
    default:
        ErrorStringWithInstanceID("Unsupported light type", GetInstanceID());
        break;
    }
    d.type = m_Type;
    memcpy(d.color, m_FinalColor.GetPtr(), sizeof(float) * 4);
    d.range = m_Range;
    m_DeviceLightValid = true;
}

// Rebuilds only when stale, so several setter calls in a row cost a single rebuild at the next
// use.
void Light::ApplyDeviceLight(int index)
{
    if (!m_DeviceLightValid)
        BuildDeviceLight();
    if (HasGfxDevice())
        GetGfxDevice().SetLight(index, m_DeviceLight);
}

// Recomputes all that follows from type, cookie, colour, intensity and spot angle, and has to run
// after any of them changes. The effects are refreshed last because the flare uses the final
// colour. An area light keeps its previous texture, mode and keyword.
void Light::UpdateDerivedValues()
{
    Texture* cookie = m_Cookie.Get();
    switch (m_Type)
    {
    case kLightPoint:
        m_LightTexture = cookie != nullptr ? PPtr<Texture>(cookie) : PPtr<Texture>(GetAttenuationTexture());
        m_LightTextureMode = kLightTexturePoint;
        m_LightKeyword = cookie != nullptr ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    case kLightDirectional:
        m_LightTexture = PPtr<Texture>(cookie);
        m_LightTextureMode = cookie != nullptr ? kLightTextureDirectionalCookie : kLightTextureNone;
        m_LightKeyword = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightSpot:
    {
        // Only the local pointer takes the shared spot cookie; m_Cookie stays empty, so the
        // fallback is never saved as the light's own setting.
        if (cookie == nullptr)
            if (RenderSettings* settings = GetRenderSettingsPtr())
                cookie = settings->GetSpotCookie();
        m_LightTexture = PPtr<Texture>(cookie);
        m_LightTextureMode = kLightTextureSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    }
    default:
        break;
    }
    // Intensity is applied after the conversion, so it scales the light itself. In linear space a
    // channel of 0.5 at intensity 2 gives about 0.214 * 2 = 0.428.
    m_FinalColor = LightColorInActiveSpace(m_Color) * m_Intensity;
    // Degrees to radians: 30 gives 15 / 360 * 2 * pi, about 0.262, with a cotangent of 3.732 and
    // an inverse cosine of 1.035.
    const float half = m_SpotAngle * 0.5f / 360.0f * 2.0f * kPi;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(half);
    RefreshHalo();
    RefreshFlare();
}

// Creates, updates or deletes the halo depending on the current state, so callers need not know
// whether one exists. If none can be created the handle stays 0 and the next refresh tries again.
void Light::RefreshHalo()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (m_DrawHalo && go != nullptr && go->IsActive() && GetEnabled())
    {
        RenderSettings* settings = GetRenderSettingsPtr();
        const float s = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = s_EffectSlots.addHalo != nullptr ? s_EffectSlots.addHalo() : 0;
            if (m_HaloHandle == 0)
                return;
        }
        // Uses the stored colour, not the final one, so no colour space conversion takes place.
        // Strength 0.5, intensity 1 and alpha 1 give k = 0.5, and range 10 gives size 5.
        const float k = s * m_Intensity * m_Color.a;
        const ColorRGBA32 color(m_Color * k);
        if (s_EffectSlots.updateHalo != nullptr)
            s_EffectSlots.updateHalo(m_HaloHandle, m_WorldPosition, color, s * m_Range, go->GetLayerMask());
    }
    else if (m_HaloHandle != 0)
    {
        if (s_EffectSlots.deleteHalo != nullptr)
            s_EffectSlots.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

// Works like RefreshHalo, but here -1 is the handle that means none, since 0 can be a real flare.
void Light::RefreshFlare()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    // The flare asset class is another layer's: any referenced object counts.
    const bool hasFlare = m_Flare.GetInstanceID() != 0 && Object::FindByInstanceID(m_Flare.GetInstanceID()) != nullptr;
    if (hasFlare && go != nullptr && go->IsActive() && GetEnabled())
    {
        const bool directional = m_Type == kLightDirectional;
        // A directional light has no useful position, so the same argument carries its forward
        // axis and the flag tells the receiver which one it got.
        const Vector3f position = directional ? RotateDirection(Vector3f(0, 0, 1)) : m_WorldPosition;
        if (m_FlareHandle == -1 && s_EffectSlots.addFlare != nullptr)
            m_FlareHandle = s_EffectSlots.addFlare();
        if (m_FlareHandle == -1)
            return;
        RenderSettings* settings = GetRenderSettingsPtr();
        const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        if (s_EffectSlots.updateFlare != nullptr)
            s_EffectSlots.updateFlare(m_FlareHandle, m_Flare.GetInstanceID(), position, directional, brightness, m_FinalColor,
                go->GetLayerMask(), 6);
    }
    else if (m_FlareHandle != -1)
    {
        if (s_EffectSlots.deleteFlare != nullptr)
            s_EffectSlots.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// Fetches the texture's property id that BindColorAndTexture uses, and registers the callback
// through which transform changes reach OnTransformChanged.
void Light::InitializeClass()
{
    s_LightTexture0 = ShaderPropertyID("_LightTexture0");
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &MemberMessageCallback<Light, &Light::OnTransformChanged>, 0);
}

void Light::CleanupClass()
{
    // Forgets the cached indices, so the next use looks each keyword up by name again.
    std::fill(s_LightKeywordIndices, s_LightKeywordIndices + kLightKeywordCount, -1);
}

void InstallLightClassImplementation()
{
    InstallEngineClassImplementation(Light::GetClassIDStatic(), &RegisterClass_Light, &Light::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Light)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Light, &Light::InitializeClass, nullptr, &Light::CleanupClass)
