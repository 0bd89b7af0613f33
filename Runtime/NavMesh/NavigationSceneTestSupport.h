#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

// The navigation classes registered once per process, with the manager their class callback
// made; every test gets fresh layers and settings, a time manager stepping 0.1 s a frame, and
// its objects destroyed afterwards.
class NavigationSceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An asset built from the tiles, named by the scene's settings and loaded into the crowd.
    NavMesh& LoadScene(std::initializer_list<const NavMeshTileWriter*> tiles);
    NavMesh& NewAsset(std::initializer_list<const NavMeshTileWriter*> tiles);
    // Loads the settings again, as a scene load does.
    void ReloadScene();
    Kesto::GameObject& NewObject(const char* name, const Vector3f& position);
    NavMeshAgent& NewAgent(const Vector3f& position);
    // Frames of 0.1 s: the time manager's frame, then the navigation step.
    void Step(int frames);

    static Transform& TransformOf(Kesto::GameObject& go);
    static Transform& TransformOf(Kesto::Component& component) { return TransformOf(component.GetGameObject()); }
    template<class T>
    static T& Get(Kesto::GameObject& go)
    {
        return *static_cast<T*>(go.QueryComponentDerivedFrom(T::GetClassIDStatic()));
    }

    NavMeshManager& Manager() { return *GetNavMeshManagerPtr(); }
    dtAgentCrowd& Crowd() { return *Manager().GetCrowd(); }

    NavMeshLayers* m_Layers = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    std::vector<int> m_Made;
};

// A 1 x 10 corridor of unit cells along +x at y = 0, from (0, 0, 0) to (10, 0, 1).
NavMeshTileWriter CorridorTile(const char* cells = "##########");
