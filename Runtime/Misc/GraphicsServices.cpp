#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
int RecordedRequestedWidth() { return GetScreenRecord().requestedWidth; }
int RecordedRequestedHeight() { return GetScreenRecord().requestedHeight; }
int RecordedWidth() { return GetScreenRecord().width; }
int RecordedHeight() { return GetScreenRecord().height; }
bool RecordedFullScreen() { return GetScreenRecord().fullScreen; }
int RecordedRefreshRate() { return GetScreenRecord().refreshRate; }

void RecordResolutionRequest(int width, int height, bool fullScreen, int refreshRate)
{
    ScreenRecord& record = GetScreenRecord();
    ++record.resolutionRequests;
    record.requestedWidth = record.lastRequestWidth = width;
    record.requestedHeight = record.lastRequestHeight = height;
    record.lastRequestFullScreen = fullScreen;
    record.lastRequestRefreshRate = refreshRate;
}

void RecordAutorotate(int bit, bool enabled)
{
    ScreenRecord& record = GetScreenRecord();
    record.autorotateMask = enabled ? (record.autorotateMask | unsigned(bit)) : (record.autorotateMask & ~unsigned(bit));
}

void RecordOrientation(int orientation)
{
    GetScreenRecord().requestedOrientation = orientation;
}

const ScreenServices kRecorder = {
    &RecordedRequestedWidth, &RecordedRequestedHeight, &RecordedWidth, &RecordedHeight, &RecordedFullScreen,
    &RecordedRefreshRate, &RecordResolutionRequest, &RecordAutorotate, &RecordOrientation,
};

ScreenServices s_Screen = kRecorder;
LODGroupManager* s_LODGroupManager = nullptr;

bool IsComplete(const ScreenServices& s)
{
    return s.getRequestedWidth && s.getRequestedHeight && s.getWidth && s.getHeight && s.isFullScreen
        && s.getRefreshRate && s.requestResolution && s.setAutorotateOrientation && s.requestOrientation;
}
} // namespace

namespace
{
    void ListScreenServicesAtDefault(dynamic_array<const char*>& out)
    {
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, getRequestedWidth);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, getRequestedHeight);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, getWidth);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, getHeight);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, isFullScreen);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, getRefreshRate);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, requestResolution);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, setAutorotateOrientation);
        KESTO_HOOK_AT_DEFAULT(out, s_Screen, kRecorder, requestOrientation);
    }
    KESTO_REGISTER_HOOK_TABLE(ScreenServices, ListScreenServicesAtDefault);
}

void SetScreenServices(const ScreenServices* services)
{
    s_Screen = services != nullptr && IsComplete(*services) ? *services : kRecorder;
}

const ScreenServices& GetScreenServices()
{
    return s_Screen;
}

ScreenRecord& GetScreenRecord()
{
    static ScreenRecord s_Record;
    return s_Record;
}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void SetLODGroupManager(LODGroupManager* manager)
{
    s_LODGroupManager = manager;
}
