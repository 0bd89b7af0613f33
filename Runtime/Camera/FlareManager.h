#pragma once

#include <map>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
namespace Kesto { class Material; }

// The flare sources of the process in reusable slots, and per camera the brightness of each
// slot, fading in while the source is visible and out while it is hidden.
class FlareManager
{
public:
    struct Entry
    {
        ColorRGBA color;
        Vector3f position;
        int flareInstanceID;
        uint32_t layerBit;
        uint32_t ignoreLayers;
        float brightness;
        bool directional;
        bool used;
    };

    static FlareManager& Get();
    static void Destroy();

    int AddFlare();
    void UpdateFlare(int slot, int flareInstanceID, const Vector3f& position, bool directional, float brightness,
        const ColorRGBA& color, uint32_t layerBit, uint32_t ignoreLayers);
    void DeleteFlare(int slot);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    void Update();
    void RenderFlares();

    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }
    // The camera's brightness per slot, or null when the camera is not registered.
    const dynamic_array<float>* GetBrightness(Camera& camera) const;

private:
    FlareManager();
    float TargetBrightness(Camera& camera, const Entry& entry) const;

    dynamic_array<Entry> m_Entries;
    std::map<Camera*, dynamic_array<float>> m_Brightness;
};

// The built-in flare material, retried while the shader cannot be found.
Kesto::Material* GetFlareMaterial();
