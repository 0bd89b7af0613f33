/*
 * Gives particle system tests a working engine around a device that records its calls. SetUp
 * registers the classes once and renews the message handler, scene and device for each test;
 * TearDown takes the objects and scene down again. NewSystem makes a game object with predictable
 * settings and notes its id for that cleanup, and Frame runs one update from start to end.
 */
#pragma once

#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Terrain/WindZone.h"

// The engine's classes with the particle systems, a recording device and a fresh culling scene;
// the objects a test makes are destroyed after it.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        // Class registration outlives a single test, so only the first one does it. The install
        // calls come before RegisterAllClasses, which needs them in place.
        if (Object::FindClassInfo(ParticleSystem::GetClassIDStatic()) == nullptr)
        {
            InstallMeshClassImplementation();
            InstallRendererClassImplementations();
            InstallParticleSystemClassImplementations();
            InstallEngineClassImplementation(WindZone::GetClassIDStatic(), &RegisterClass_WindZone, &WindZone::RegisterClassStatic);
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        CleanupMessageHandler();
        InitializeMessageHandler();
        Renderer::InitializeClass();
        ParticleSystem::InitializeClass();
        BuildMessageHandlerTables();
        // Clears a scene that may still exist, so that each test starts with a new one.
        DestroyScene();
        CreateScene();
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
    }

    void TearDown() override
    {
        // Jobs may still be working on the particles, so they must finish before the objects are
        // destroyed.
        ParticleSystem::SyncJobs();
        for (int id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        m_Made.clear();
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        // The device is a member of the fixture and goes away with it, so the global pointer must
        // not keep it.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // An active game object with a system (and a renderer unless told otherwise) at the position.
    ParticleSystem& NewSystem(const Vector3f& position = Vector3f::zero, bool withRenderer = true)
    {
        // The nullptr ends the variable list of component names.
        Kesto::GameObject& go = withRenderer
            ? CreateGameObjectWithComponents("Particles", "Transform", "ParticleSystem", "ParticleSystemRenderer", nullptr)
            : CreateGameObjectWithComponents("Particles", "Transform", "ParticleSystem", nullptr);
        m_Made.push_back(go.GetInstanceID());
        QueryTransform(go)->SetPosition(position);
        ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
        // Without a shape and with rotation 0, these two settings bring no variation into the
        // expected positions and corners.
        system.GetShapeModule().SetEnabled(false);
        system.GetInitialModule().GetRotationCurve().SetScalar(0.0f);
        return system;
    }

    static ParticleSystemRenderer* RendererOf(ParticleSystem& system)
    {
        return static_cast<ParticleSystemRenderer*>(system.GetGameObject().QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    }

    // One frame of the player loop's particle calls.
    static void Frame(float dt)
    {
        ParticleSystem::BeginUpdateAll(dt);
        ParticleSystem::EndUpdateAll();
    }

    RecordingGfxDevice m_Device;
    // Instance ids rather than pointers, which would dangle if a test destroyed an object itself.
    std::vector<int> m_Made;
};
