#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/WebCamTextureBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/iPhone/EngineEntry.h"

namespace
{
    DisplayConnection* FindConnection(void* screen)
    {
        DisplayManager* manager = DisplayManager::InstancePtr();
        return manager != nullptr ? manager->Display(screen) : nullptr;
    }

    void SystemExtent(void* screen, int* width, int* height)
    {
        int w = 0, h = 0;
        if (DisplayConnection* connection = FindConnection(screen))
        {
            EnsureDisplaySurface(*connection);
            w = (int)connection->GetSurface().systemW;
            h = (int)connection->GetSurface().systemH;
        }
        if (width != nullptr)
            *width = w;
        if (height != nullptr)
            *height = h;
    }
}

void Display_GetSystemExtImpl(void* screen, int* width, int* height) { SystemExtent(screen, width, height); }
void Display_GetRenderingExtImpl(void* screen, int* width, int* height) { SystemExtent(screen, width, height); }

void Display_GetRenderingBuffersImpl(void* screen, ScriptingRenderBuffer* colorBuffer, ScriptingRenderBuffer* depthBuffer)
{
    void* color = nullptr;
    void* depth = nullptr;
    if (DisplayConnection* connection = FindConnection(screen))
    {
        EnsureDisplaySurface(*connection);
        color = connection->GetSurface().kestoColorBuffer;
        depth = connection->GetSurface().kestoDepthBuffer;
    }
    if (colorBuffer != nullptr)
        colorBuffer->bufferPtr = color;
    if (depthBuffer != nullptr)
        depthBuffer->bufferPtr = depth;
}

DisplaySurfaceKind LookUpDisplaySurface(RenderSurfaceHandle handle, bool color)
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    if (manager == nullptr || handle == nullptr)
        return DisplaySurfaceKind::kNone;
    for (ScreenHandle screen : manager->GetAvailableScreens())
    {
        DisplayConnection* connection = manager->Display(screen);
        if (connection == nullptr)
            continue;
        const KestoRenderingSurface& surface = connection->GetSurface();
        if (handle == (color ? (void*)surface.kestoColorBuffer : (void*)surface.kestoDepthBuffer))
            return connection->IsMain() ? DisplaySurfaceKind::kMainDisplay : DisplaySurfaceKind::kOtherDisplay;
    }
    return DisplaySurfaceKind::kNone;
}

void Display_SetRenderingResolutionImpl(void* screen, int width, int height)
{
    DisplayConnection* connection = FindConnection(screen);
    if (connection == nullptr)
        return;
    EnsureDisplaySurface(*connection);
    if (connection->IsMain())
        RequestScreenResolution((unsigned)width, (unsigned)height);
    else
        connection->RequestRenderingResolution(DisplaySize { (float)width, (float)height });
}

bool RegisterDisplayBindings()
{
    bool ok = true;
    ok = RegisterInternalCall("KestoEngine.Display::GetSystemExtImpl", (const void*)&Display_GetSystemExtImpl) && ok;
    ok = RegisterInternalCall("KestoEngine.Display::GetRenderingExtImpl", (const void*)&Display_GetRenderingExtImpl) && ok;
    ok = RegisterInternalCall("KestoEngine.Display::GetRenderingBuffersImpl", (const void*)&Display_GetRenderingBuffersImpl) && ok;
    ok = RegisterInternalCall("KestoEngine.Display::SetRenderingResolutionImpl", (const void*)&Display_SetRenderingResolutionImpl) && ok;
    return ok;
}

// The camera textures' bindings come with the screens'.
void AddDisplayBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        AddInternalCallRegistration(RegisterDisplayBindings);
        AddWebCamTextureBindingsRegistration();
    }
    s_Added = true;
}

// Hands the screens to KestoEngine.Display.RecreateDisplays as an IntPtr array.
void DefaultDisplayListReceiver(const std::vector<ScreenHandle>& screens)
{
    ScriptingMethodTable* table = GetScriptingMethodTable();
    if (table == nullptr)
        return;
    ScriptingMethodPtr method = table->GetMethod("KestoEngine", "Display", "RecreateDisplays", 0);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // Unattached, the invocation refuses with its error.
    if (IsScriptingThreadAttached())
    {
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_intptr_class(), screens.size());
        for (size_t i = 0; i < screens.size(); ++i)
            mono_array_set(array, void*, i, screens[i]);
        invocation.Arguments().AddObject((MonoObject*)array);
    }
    invocation.logException = true;
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
}
