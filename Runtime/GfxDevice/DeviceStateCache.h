/*
 * Shares device state objects between callers that ask for the same description. FindOrCreate
 * searches the stored objects in turn and adds a new one only when none matches, so equal
 * descriptions give the same pointer. The array holds pointers, so growing it moves no object and
 * pointers handed out earlier stay valid until the cache is destroyed.
 */
#pragma once

#include <cstring>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

// The device-owned state objects of one kind: one per distinct description (compared byte-wise),
// kept for the device's life.
template<class Object, class Description>
class DeviceStateCache
{
public:
    DeviceStateCache() : m_Objects(kMemGfxDevice) {}
    ~DeviceStateCache()
    {
        for (Object*& object : m_Objects)
            KESTO_DELETE(object, kMemGfxDevice);
    }
    // A copy would hold the same pointers, and both destructors would delete them.
    DeviceStateCache(const DeviceStateCache&) = delete;
    DeviceStateCache& operator=(const DeviceStateCache&) = delete;

    const Object* FindOrCreate(const Description& description)
    {
        for (Object* object : m_Objects)
            if (memcmp(&object->sourceState, &description, sizeof(Description)) == 0)
                return object;
        Object* object = KESTO_NEW(Object, kMemGfxDevice)();
        // This copy is the key for later searches, so it must not change while the object is in
        // the cache.
        object->sourceState = description;
        m_Objects.push_back(object);
        return object;
    }
    size_t size() const { return m_Objects.size(); }

private:
    dynamic_array<Object*> m_Objects;
};

// The four caches a device keeps.
struct DeviceStateCaches
{
    DeviceStateCache<DeviceBlendState, GfxBlendState> blend;
    DeviceStateCache<DeviceDepthState, GfxDepthState> depth;
    DeviceStateCache<DeviceStencilState, GfxStencilState> stencil;
    DeviceStateCache<DeviceRasterState, GfxRasterState> raster;
};
