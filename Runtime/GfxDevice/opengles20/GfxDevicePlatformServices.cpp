/*
 * Holds one process-wide table of platform callbacks and keeps its entries callable before a
 * platform is attached. The table starts out filled with do-nothing functions. The setter lays the
 * given non-null entries over it, and the reset puts the do-nothing functions back. Callers can
 * thus call through the table without a null check, as long as nobody writes null through the
 * mutable reference the getter returns.
 */
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    int NoGeneration() { return 0; }
    bool NoVersion(const char*, const char*) { return false; }
    bool NotMultisampled(unsigned) { return false; }
    bool NoResolve(unsigned, unsigned, unsigned, unsigned, unsigned) { return false; }
    void NoPresent() {}

    GfxDevicePlatformServices MakeDefaults()
    {
        GfxDevicePlatformServices s;
        s.getDeviceGeneration = NoGeneration;
        s.isSystemVersionInRange = NoVersion;
        s.isNonMainMultisampleFramebuffer = NotMultisampled;
        s.resolveMainSurfaceToTarget = NoResolve;
        s.presentGLSurface = NoPresent;
        return s;
    }

    GfxDevicePlatformServices s_Services = MakeDefaults();

    void ListAtDefault(dynamic_array<const char*>& out)
    {
        const GfxDevicePlatformServices d = MakeDefaults();
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, getDeviceGeneration);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, isSystemVersionInRange);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, isNonMainMultisampleFramebuffer);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, resolveMainSurfaceToTarget);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, presentGLSurface);
    }
    KESTO_REGISTER_HOOK_TABLE(GfxDevicePlatformServices, ListAtDefault);
}

GfxDevicePlatformServices& GetGfxDevicePlatformServices() { return s_Services; }

void SetGfxDevicePlatformServices(const GfxDevicePlatformServices& given)
{
// Null entries leave the current function in place, so a table with just presentGLSurface filled
// changes that one and keeps the other four. A new entry needs a line here and in MakeDefaults.
#define KESTO_TAKE(name) if (given.name != nullptr) s_Services.name = given.name;
    KESTO_TAKE(getDeviceGeneration)
    KESTO_TAKE(isSystemVersionInRange)
    KESTO_TAKE(isNonMainMultisampleFramebuffer)
    KESTO_TAKE(resolveMainSurfaceToTarget)
    KESTO_TAKE(presentGLSurface)
#undef KESTO_TAKE
}

void ResetGfxDevicePlatformServices() { s_Services = MakeDefaults(); }
