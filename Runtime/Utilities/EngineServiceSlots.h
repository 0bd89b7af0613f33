#pragma once

#include <cstdint>

// Optional services reached through process-wide slots: the service fills its slot when it is
// made and clears it when it goes; users test the slot and skip their work when it is empty.
class INavMeshManager
{
public:
    virtual ~INavMeshManager() {}
    virtual void Update() = 0;
};

class Object;
struct Vector3f;

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}
    // The world height of the terrain data object placed at terrainPosition under the world
    // position; false (height untouched) for another object or a position beside the terrain.
    virtual bool GetInterpolatedHeight(const Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
        float& height) const = 0;
};

class InputEvent;

// The immediate-mode GUI's side of the frame: the events the shell queues, their dispatch in the
// loop's GUI phase, whether the GUI used the mouse, and the repaint after the cameras.
class IGUIManager
{
public:
    virtual ~IGUIManager() {}
    virtual void QueueEvent(const InputEvent& event) = 0;
    virtual void DispatchQueuedEvents() = 0;
    virtual bool GetMouseUsed() const = 0;
    virtual void Repaint() = 0;
};

INavMeshManager* GetNavMeshManager();
void SetNavMeshManager(INavMeshManager* manager);
// Null outside the engine's lifetime.
IGUIManager* GetGUIManagerPtr();
void SetGUIManagerPtr(IGUIManager* manager);
ITerrainManager* GetTerrainManager();
void SetTerrainManager(ITerrainManager* manager);

enum
{
    kColorSpaceUninitialized = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// -1 until the graphics device or the player settings determine it.
int32_t GetActiveColorSpace();
void SetActiveColorSpace(int32_t colorSpace);
