/*
 * Keeps the requested cursor in one heap object, made on first access and made afresh after
 * Destroy. SetCursor either selects a texture, with one map entry per device texture id, or
 * returns to the cursor stored by SetDefaultCursor. The getters return references into that
 * object, so they must not be held across Destroy. The texture id function lives outside it and
 * survives.
 */
#include "Runtime/Misc/CursorState.h"

#include <cmath>
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
CursorState* s_CursorState = nullptr;

int InstanceIDAsDeviceTextureID(Object* texture)
{
    return texture->GetInstanceID();
}

CursorState::DeviceTextureIDFunction s_DeviceTextureID = &InstanceIDAsDeviceTextureID;

// Between values of 16 and more, neighbouring floats lie further apart than this, so only equal
// hotspots match there.
const float kHotspotTolerance = 1e-6f;
} // namespace

CursorState& CursorState::Get()
{
    if (s_CursorState == nullptr)
        s_CursorState = new CursorState();
    return *s_CursorState;
}

void CursorState::SetDeviceTextureIDFunction(DeviceTextureIDFunction function)
{
    s_DeviceTextureID = function != nullptr ? function : &InstanceIDAsDeviceTextureID;
}

void CursorState::SetDefaultCursor(Object* texture, float hotspotX, float hotspotY)
{
    if (texture == nullptr)
        return;
    CursorState& state = Get();
    Cursor cursor;
    cursor.textureInstanceID = texture->GetInstanceID();
    cursor.hotspotX = hotspotX;
    cursor.hotspotY = hotspotY;
    state.m_Default = cursor;
    // A new default also takes over as the current cursor, even after an earlier SetCursor.
    state.m_Current = cursor;
    state.m_DefaultSet = true;
}

void CursorState::SetCursor(Object* texture, float hotspotX, float hotspotY, int mode)
{
    CursorState& state = Get();
    if (texture == nullptr)
    {
        // Hotspot and mode arguments are ignored here; before any default is set, this gives the
        // zeroed initial cursor.
        state.m_Current = state.m_Default;
        return;
    }

    const int deviceID = s_DeviceTextureID(texture);
    std::map<int, Cursor>::iterator found = state.m_Entries.find(deviceID);
    if (found != state.m_Entries.end())
    {
        if (std::fabs(found->second.hotspotX - hotspotX) < kHotspotTolerance
            && std::fabs(found->second.hotspotY - hotspotY) < kHotspotTolerance)
        {
            // The texture id comes from the entry, not from the argument. The entry keeps its own
            // hotspot, so small moves are measured from the stored value and cannot add up
            // unnoticed.
            state.m_Current = found->second;
            state.m_Current.hotspotX = hotspotX;
            state.m_Current.hotspotY = hotspotY;
            state.m_Current.mode = mode;
            return;
        }
        state.m_Entries.erase(found);
    }

    Cursor cursor;
    cursor.textureInstanceID = texture->GetInstanceID();
    cursor.hotspotX = hotspotX;
    cursor.hotspotY = hotspotY;
    state.m_Entries[deviceID] = cursor;
    state.m_Current = cursor;
    state.m_Current.mode = mode;
}

void CursorState::Destroy()
{
    Get();
    delete s_CursorState;
    s_CursorState = nullptr;
}

const CursorState::Cursor& CursorState::GetCurrentCursor()
{
    return Get().m_Current;
}

const CursorState::Cursor& CursorState::GetDefaultCursor()
{
    return Get().m_Default;
}

bool CursorState::IsDefaultSet()
{
    return Get().m_DefaultSet;
}

size_t CursorState::GetEntryCount()
{
    return Get().m_Entries.size();
}
