#pragma once

// What the settings managers push into the screen manager and the LOD group manager and read
// from the graphics capabilities. Those live in higher layers: the screen functions are
// installable, and until something installs them a recorder keeps what was asked, so the
// pushes can be seen.

struct ScreenServices
{
    int (*getRequestedWidth)();  // -1 when no request is pending
    int (*getRequestedHeight)();
    int (*getWidth)();
    int (*getHeight)();
    bool (*isFullScreen)();
    int (*getRefreshRate)();     // of the current resolution
    void (*requestResolution)(int width, int height, bool fullScreen, int preferredRefreshRate);
    void (*setAutorotateOrientation)(int orientationBit, bool enabled);
    void (*requestOrientation)(int screenOrientation);
};

// Copies the table; null (or a table with a null entry) restores the recorder.
void SetScreenServices(const ScreenServices* services);
const ScreenServices& GetScreenServices();

// The recorder behind the default screen services.
struct ScreenRecord
{
    int width = 640;
    int height = 960;
    int requestedWidth = -1;
    int requestedHeight = -1;
    bool fullScreen = true;
    int refreshRate = 60;
    int resolutionRequests = 0;
    int lastRequestWidth = 0;
    int lastRequestHeight = 0;
    bool lastRequestFullScreen = false;
    int lastRequestRefreshRate = 0;
    unsigned autorotateMask = 0;
    int requestedOrientation = 0;
};
ScreenRecord& GetScreenRecord();

// The LOD group manager's two quality-driven fields.
struct LODGroupManager
{
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};
// Null while no LOD group manager exists.
LODGroupManager* GetLODGroupManager();
void SetLODGroupManager(LODGroupManager* manager);

