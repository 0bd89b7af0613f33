/*
 * Keeps the flare sources in slots, tracks how visible each one is to each camera, and draws them
 * for the current camera. Sources register with AddFlare and refresh their slot through
 * UpdateFlare; cameras must be added before anything is faded or drawn for them. RenderFlares
 * calls Update, which moves each brightness towards the 0 or 1 from TargetBrightness, and then
 * passes the visible flares to Flare::Render. The brightness array of every camera runs parallel
 * to the slot array, so both must grow together.
 */
#include "Runtime/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    FlareManager* s_Manager = nullptr;
    Kesto::Material* s_FlareMaterial = nullptr;
    const FastPropertyName kFlareTexture = ShaderPropertyID("_FlareTexture");

    // ID 0 means no flare. An object not yet in memory is loaded, and one of another class gives
    // null, so the cast is only made on a real Flare.
    Flare* ResolveFlare(int instanceID)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::FindByInstanceID(instanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(instanceID);
        return object != nullptr && object->IsDerivedFrom(Flare::GetClassIDStatic()) ? static_cast<Flare*>(object) : nullptr;
    }
}

Kesto::Material* GetFlareMaterial()
{
    if (s_FlareMaterial == nullptr)
        if (Shader* shader = GetDefaultResourceTable().GetResource<Shader>("Internal-Flare.shader"))
            s_FlareMaterial = Kesto::Material::CreateMaterial(*shader, 13);
    return s_FlareMaterial;
}

FlareManager::FlareManager() : m_Entries(kMemRenderer)
{
}

FlareManager& FlareManager::Get()
{
    // RenderFlares reads the material pointer without trying to create it, so this call, repeated
    // on every access, is what fills it in.
    GetFlareMaterial();
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(FlareManager, kMemRenderer)();
    return *s_Manager;
}

void FlareManager::Destroy()
{
    KESTO_DELETE(s_Manager, kMemRenderer);
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (!m_Entries[i].used)
        {
            m_Entries[i].used = true;
            // The slot may still hold the brightness of its previous owner; clearing it for every
            // camera lets the new source fade in from zero.
            for (auto& camera : m_Brightness)
                camera.second[i] = 0.0f;
            return int(i);
        }
    Entry entry = {};
    entry.used = true;
    // With all bits set in both masks their AND is not zero, so Update passes over a new slot
    // until UpdateFlare supplies real values.
    entry.layerBit = uint32_t(-1);
    entry.ignoreLayers = uint32_t(-1);
    m_Entries.push_back(entry);
    // Keeps the arrays as long as the slot list, since Update and RenderFlares index them by slot
    // without a range check.
    for (auto& camera : m_Brightness)
        camera.second.push_back(0.0f);
    return int(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int slot, int flareInstanceID, const Vector3f& position, bool directional, float brightness,
    const ColorRGBA& color, uint32_t layerBit, uint32_t ignoreLayers)
{
    if (slot < 0 || size_t(slot) >= m_Entries.size())
        return;
    Entry& entry = m_Entries[slot];
    entry.flareInstanceID = flareInstanceID;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.layerBit = layerBit;
    entry.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int slot)
{
    if (slot >= 0 && size_t(slot) < m_Entries.size())
        m_Entries[slot].used = false;
}

// Adding a camera again replaces its array, so its flares start from zero once more.
void FlareManager::AddCamera(Camera& camera)
{
    dynamic_array<float> values(kMemRenderer);
    values.resize_initialized(m_Entries.size(), 0.0f);
    m_Brightness[&camera] = values;
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Brightness.erase(&camera);
}

const dynamic_array<float>* FlareManager::GetBrightness(Camera& camera) const
{
    auto found = m_Brightness.find(&camera);
    return found != m_Brightness.end() ? &found->second : nullptr;
}

// Returns 1 when the source lies within the view and nothing blocks the ray to it, otherwise 0.
// For a directional source, position holds a direction and the source lies opposite to it.
float FlareManager::TargetBrightness(Camera& camera, const Entry& entry) const
{
    const Vector3f cameraPosition = camera.GetPosition();
    if (entry.directional)
    {
        const Vector3f v = camera.WorldToViewportPoint(cameraPosition + entry.position);
        // Written as a negated conjunction so that a NaN coordinate also counts as outside.
        if (!(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1))
            return 0.0f;
    }
    else
    {
        const Vector3f v = camera.WorldToViewportPoint(entry.position);
        if (!(v.z < camera.GetFar() && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1))
            return 0.0f;
    }
    Object* manager = GetGameManagerIfExists(kPhysicsManager);
    GameManager* physics = manager != nullptr ? static_cast<GameManager*>(manager) : nullptr;
    // Without a physics manager nothing can block the ray, so being on screen is enough.
    if (physics == nullptr)
        return 1.0f;
    Vector3f direction;
    float length;
    if (entry.directional)
    {
        direction = -entry.position;
        length = 10000.0f;
    }
    else
    {
        direction = entry.position - cameraPosition;
        length = Magnitude(direction);
    }
    const float directionLength = Magnitude(direction);
    if (directionLength > 0.0f)
        direction = direction * (1.0f / directionLength);
    // The length was measured before the direction was normalized, so the ray to a local source
    // ends at the source. Ignored layers are inverted into the mask of layers that can block.
    return physics->PhysicsRaycast(Ray(cameraPosition, direction), length, ~entry.ignoreLayers) ? 0.0f : 1.0f;
}

void FlareManager::Update()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    auto found = m_Brightness.find(camera);
    if (found == m_Brightness.end())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Fading in takes a third of a second and fading out two thirds: a frame of 0.02 seconds adds
    // 0.06 or removes 0.03. Without a time manager the brightness stands still.
    const float fadeIn = 3.0f * (time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float fadeOut = 0.5f * fadeIn;
    dynamic_array<float>& brightness = found->second;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        // A source on a layer it ignores is left alone and keeps its present brightness.
        if (!entry.used || (entry.layerBit & entry.ignoreLayers) != 0)
            continue;
        const float target = TargetBrightness(*camera, entry);
        if (target > brightness[i])
            brightness[i] = std::min(brightness[i] + fadeIn, 1.0f);
        else if (target < brightness[i])
            brightness[i] = std::max(brightness[i] - fadeOut, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Kesto::Material* material = s_FlareMaterial;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr || !HasGfxDevice())
        return;
    const float nearPlane = camera->GetNear();
    // Must come before the brightness is read, so this frame's fade step is drawn.
    Update();
    const dynamic_array<float>* brightness = GetBrightness(*camera);
    if (brightness == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    // Flare vertices are already in view space, so the device must not apply the camera's view
    // again. The saved matrices are copies and go back at the end.
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());

    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    Texture* lastTexture = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (!entry.used || (*brightness)[i] <= 0.0f)
            continue;
        Flare* flare = ResolveFlare(entry.flareInstanceID);
        if (flare == nullptr)
            continue;
        // A directional source has no position, so its direction is rotated without translation
        // and placed at twice the near distance for a unit vector, in front of the near plane.
        // Flare sizes scale with depth, so this choice does not affect how large they look.
        const Vector3f p = entry.directional ? view.MultiplyVector3(entry.position * (-2.0f * nearPlane)) : view.MultiplyPoint3(entry.position);
        Texture* texture = flare->m_FlareTexture.Get();
        if (texture == nullptr)
            continue;
        // Neighbouring slots with the same texture share one pass. The texture goes into the
        // global properties before the pass is set, so that the pass can pick it up.
        if (texture != lastTexture)
        {
            if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
                globals->SetTexture(kFlareTexture, texture);
            channels = material->SetPassWithShader(0, material->GetShader(), 0);
            lastTexture = texture;
        }
        if (channels != nullptr)
            flare->Render(p, (*brightness)[i] * entry.brightness, entry.color, *channels);
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
