#pragma once

#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Math/Quaternion.h"

// The engine's classes with lights and render settings, a light manager, the shader language's
// globals and a recording device for each test; the lights made are destroyed afterwards.
class LightTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Light& NewLight(int type, const Vector3f& position = Vector3f(0, 0, 0), const Quaternionf& rotation = Quaternionf());
    LightManager& Manager() { return GetLightManager(); }
    // Culling parameters of a camera at the origin looking down -z, 90 degrees wide, near 0.3.
    static LightCullingParameters CameraParameters(float farPlane = 100.0f, float shadowDistance = 50.0f);

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
};
