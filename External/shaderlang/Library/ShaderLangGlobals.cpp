/*
 * Owns the process-wide state of the shader language: the global property sheet, one default
 * texture environment per dimension and the maximum LOD. InitShaderLang builds it and
 * CleanupShaderLang takes it down, after which it can be built again. InstallShaderLangServices
 * hands function pointers to the device, texture and scripting layers, so that they can reach
 * sheets and environments through callbacks.
 */
#include "External/shaderlang/Library/ShaderLangGlobals.h"

#include <climits>
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangCleanup.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace ShaderLang
{
    namespace
    {
        bool s_Initialized = false;
        PropertySheet* s_GlobalProperties = nullptr;
        // Indexed by the dimension value itself, hence the extra slot for kTexDimAny.
        TexEnv* s_DefaultTexEnvs[kTexDimAny + 1] = {};
        int s_GlobalMaximumLOD = INT_MAX;

        const float* LookupFloatForDevice(const PropertySheet* sheet, const FastPropertyName& name)
        {
            return FindFloatForDraw(sheet, name, nullptr);
        }

        const float* LookupVectorForDevice(const PropertySheet* sheet, const FastPropertyName& name)
        {
            return GetVectorForDraw(sheet, name, nullptr);
        }

        void DestroyTexEnv(TexEnv* env)
        {
            delete env;
        }

        void SetRegistration(TexEnv* env, Texture* texture, int index) { env->SetRegistration(texture, index); }
        void SetMipBias(TexEnv* env, float bias) { env->SetMipBias(bias); }
        void SetUVScale(TexEnv* env, float x, float y) { env->SetUVScale(x, y); }
    }

    void InitShaderLang()
    {
        if (s_Initialized)
            return;
        s_Initialized = true;
        s_GlobalMaximumLOD = INT_MAX;
        s_GlobalProperties = new PropertySheet();
        for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
        {
            TexEnv* env = new TexEnv();
            env->SetTextureInfo(0, TextureDimension(dimension), nullptr, nullptr);
            // Set besides the texture info so that the environment also declares its dimension
            // while its texture id is 0.
            env->SetDeclaredDimension(TextureDimension(dimension));
            s_DefaultTexEnvs[dimension] = env;
        }
    }

    void CleanupShaderLang()
    {
        // Gives up one reference; the sheet lives on if someone else still holds it.
        if (s_GlobalProperties != nullptr)
            s_GlobalProperties->Release();
        s_GlobalProperties = nullptr;
        // Taken by reference so that the array slot itself becomes null and GetDefaultTexEnv
        // cannot return a deleted environment.
        for (TexEnv*& env : s_DefaultTexEnvs)
        {
            delete env;
            env = nullptr;
        }
        // The sheet and environments above go first, then the name, tag and keyword tables, then
        // the ids cached from them.
        CleanupFastPropertyNames();
        ForgetScriptingPropertyNameIDs();
        ClearTagRegistry();
        CleanupShaderKeywords();
        ResetShaderLangCaches();
        // Lets a later InitShaderLang build everything anew instead of returning early.
        s_Initialized = false;
    }

    bool IsShaderLangInitialized()
    {
        return s_Initialized;
    }

    PropertySheet* GetGlobalProperties()
    {
        return s_GlobalProperties;
    }

    TexEnv* GetDefaultTexEnv(TextureDimension dimension)
    {
        // An out-of-range dimension is treated as 2D, which keeps the index inside the array.
        if (dimension < kTexDimNone || dimension > kTexDimAny)
            dimension = kTexDim2D;
        return s_DefaultTexEnvs[dimension];
    }

    TexEnv* GetBuiltinTexEnv(int index)
    {
        if (index < 0 || index >= kShaderTexEnvCount || !HasGfxDevice())
            return nullptr;
        TexEnv*& slot = GetGfxDevice().GetBuiltinParamValues().GetTexEnvSlot(index);
        // The device keeps the environment in its slot and needs destroyTexEnv to delete it, so
        // none is created before the services are installed; the result is then null.
        if (slot == nullptr && GetGfxDeviceServices().destroyTexEnv != nullptr)
            slot = new TexEnv();
        return slot;
    }

    int GetGlobalMaximumLOD()
    {
        return s_GlobalMaximumLOD;
    }

    void SetGlobalMaximumLOD(int lod)
    {
        s_GlobalMaximumLOD = lod;
    }

    namespace
    {
        int PropertyNameID(const char* name)
        {
            return ShaderPropertyID(name).index;
        }

        void SetGlobalTexture(const char* name, Texture* texture)
        {
            // A null or empty name is ignored. Otherwise the global sheet must exist, so
            // InitShaderLang has to run first.
            if (name != nullptr && *name != '\0')
                GetGlobalProperties()->SetTexture(ShaderPropertyID(name), texture);
        }
    }

    void InstallShaderLangServices()
    {
        // Zeroed first, so entries not assigned below are null.
        GfxDeviceServices services = {};
        services.lookupFloat = LookupFloatForDevice;
        services.lookupVector = LookupVectorForDevice;
        services.destroyTexEnv = DestroyTexEnv;
        services.setGlobalTexture = SetGlobalTexture;
        SetGfxDeviceServices(services);
        TexEnvUserHooks& hooks = GetTexEnvUserHooks();
        hooks.setRegistration = SetRegistration;
        hooks.setMipBias = SetMipBias;
        hooks.setUVScale = SetUVScale;
        SetScriptingPropertyNameResolver(PropertyNameID);
    }
}
