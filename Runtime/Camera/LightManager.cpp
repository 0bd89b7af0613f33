/*
 * Keeps the list of lights, picks the highest ranked directional one as the main light and runs
 * light culling for one camera at a time. BeginLightCulling either culls at once into the
 * manager's array or submits a job that fills a shared static array; WaitForLightCulling swaps
 * that array in, and EndLightCulling frees both. The result of a threaded culling may be read only
 * between the wait and the end. The job walks the light list without a lock, so the list must not
 * change while it runs.
 */
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    LightManager* s_Manager = nullptr;

    // One culling at a time: cameras render one after another.
    struct LightCullingState
    {
        LightCullingParameters params;
        LightManager* manager = nullptr;
        ActiveLights output;
        JobScheduler::JobGroupID group = -1;
        JobScheduler* scheduler = nullptr;
    };
    LightCullingState s_Culling;

    int CullLightsJob(void* userData)
    {
        LightCullingState& state = *static_cast<LightCullingState*>(userData);
        CullLights(state.params, *state.manager, state.output);
        return 0;
    }

    float MainLightBrightness(const Light& light)
    {
        if (light.GetType() != kLightDirectional || light.GetRenderMode() == kLightRenderModeNotImportant ||
            (light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly))
            return 0.0f;
        const ColorRGBA& c = light.GetColor();
        float x = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        // Shadows outweigh plain brightness: a white light of intensity 0.1 with shadows scores
        // 1.6 and beats one of 1.5 without.
        if (light.GetShadows() != 0)
            x *= 16.0f;
        return x;
    }
}

LightManager::LightManager()
    : m_MainLight(nullptr), m_MainLightBrightness(0.0f), m_CullingStarted(false), m_CullingThreaded(false), m_CullingDone(false)
{
}

LightManager::~LightManager()
{
    // A running job holds a pointer to this manager and walks its list, so it must finish before
    // the members go.
    if (m_CullingStarted)
        EndLightCulling();
    m_ActiveLights.clear_dealloc();
    m_Lights.clear();
}

void LightManager::AddLight(Light* light)
{
    m_Lights.push_back(light->GetListNode());
    UpdateMainLight(light);
}

void LightManager::RemoveLight(Light* light)
{
    // Unlinked first, so that the rescan below cannot pick the removed light again.
    light->GetListNode().RemoveFromList();
    light->GetListNode().ClearLinks();
    if (light == m_MainLight)
        RecomputeMainLight();
}

void LightManager::UpdateMainLight(Light* light)
{
    const float x = MainLightBrightness(*light);
    // A dimmed main light may now rank below another one, which only a rescan can tell. The rescan
    // clears the main light first, so it does not come back into this branch.
    if (light == m_MainLight && x < m_MainLightBrightness)
    {
        RecomputeMainLight();
        return;
    }
    // Strictly greater, so on a tie the current main light stays. A score of 0 never makes a main
    // light.
    if ((m_MainLight == nullptr || x > m_MainLightBrightness) && x > 0.0f)
    {
        m_MainLight = light;
        m_MainLightBrightness = x;
    }
}

void LightManager::RecomputeMainLight()
{
    m_MainLight = nullptr;
    m_MainLightBrightness = 0.0f;
    m_Lights.ForEach([this](ListNode<Light>& node) { UpdateMainLight(node.GetData()); });
}

void LightManager::BeginLightCulling(const LightCullingParameters& params, bool threaded)
{
    if (m_CullingStarted)
        EndLightCulling();
    m_CullingStarted = true;
    // Copied, because the job may still run when the caller's parameters are gone.
    s_Culling.params = params;
    s_Culling.manager = this;
    JobScheduler* scheduler = threaded ? GetJobScheduler() : nullptr;
    if (scheduler != nullptr)
    {
        s_Culling.group = scheduler->BeginGroup(1);
        if (s_Culling.group >= 0 && scheduler->SubmitJob(s_Culling.group, &CullLightsJob, &s_Culling, nullptr))
        {
            s_Culling.scheduler = scheduler;
            m_CullingThreaded = true;
            return;
        }
        if (s_Culling.group >= 0)
            scheduler->WaitForGroup(s_Culling.group);
        s_Culling.group = -1;
    }
    // Synchronous, or the scheduler had no room for the job.
    m_ActiveLights.resize_uninitialized(0);
    CullLights(params, *this, m_ActiveLights);
    m_CullingDone = true;
}

void LightManager::WaitForLightCulling()
{
    if (m_CullingDone || !m_CullingStarted)
        return;
    // Reached only with a submitted job, since the synchronous path sets m_CullingDone, so the
    // scheduler and the group are set here.
    s_Culling.scheduler->WaitForGroup(s_Culling.group);
    s_Culling.group = -1;
    s_Culling.scheduler = nullptr;
    m_ActiveLights.swap(s_Culling.output);
    m_CullingDone = true;
}

void LightManager::EndLightCulling()
{
    // A threaded culling nobody waited for still owns the shared array.
    WaitForLightCulling();
    m_CullingThreaded = false;
    s_Culling.manager = nullptr;
    // CullLights only appends, so the shared array has to be empty before the next job.
    s_Culling.output.clear_dealloc();
    m_CullingStarted = false;
    m_CullingDone = false;
    m_ActiveLights.clear_dealloc();
}

LightManager& GetLightManager()
{
    // Needs CreateLightManager to have run; GetLightManagerPtr returns null before that.
    return *s_Manager;
}

LightManager* GetLightManagerPtr()
{
    return s_Manager;
}

void CreateLightManager()
{
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(LightManager, kMemRenderer)();
}

void DestroyLightManager()
{
    if (s_Manager == nullptr)
        return;
    KESTO_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}
