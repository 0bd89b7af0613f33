#pragma once

#include <cstddef>
#include <map>

class Object;

// The requested mouse cursor. This device draws no cursor: the state is kept so that script
// calls and the player settings' default cursor succeed; nothing reads it to draw.
class CursorState
{
public:
    struct Cursor
    {
        int kind = 0;
        int textureInstanceID = 0;
        float hotspotX = 0.0f;
        float hotspotY = 0.0f;
        // The script's cursor mode as given (0 automatic, 1 forced software); nothing uses it
        // here, a windowed display may.
        int mode = 0;
    };

    // Answers the device texture id of a texture; the graphics layer installs its own. Until
    // then the texture's instance id stands in for it.
    typedef int (*DeviceTextureIDFunction)(Object* texture);
    static void SetDeviceTextureIDFunction(DeviceTextureIDFunction function);

    static void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY);
    static void SetCursor(Object* texture, float hotspotX, float hotspotY, int mode);
    static void Destroy();

    // Queries for tests and tools.
    static const Cursor& GetCurrentCursor();
    static const Cursor& GetDefaultCursor();
    static bool IsDefaultSet();
    static size_t GetEntryCount();

private:
    static CursorState& Get();

    Cursor m_Default;
    Cursor m_Current;
    bool m_DefaultSet = false;
    std::map<int, Cursor> m_Entries; // by device texture id
};
