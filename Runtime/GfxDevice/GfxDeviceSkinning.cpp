/*
 * Runs mesh skinning as jobs that write straight into mapped vertex buffers. BeginSkinning opens a
 * job group, SkinMesh maps a buffer and queues one request, and EndSkinning waits, unmaps and
 * releases. The job list, group and fence numbers are shared by the whole file, so one pass runs
 * at a time.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // One queued skinning job: a copy of the caller's request writing into the mapped buffer.
    struct SkinJob
    {
        SkinMeshInfo info;
        VBO* vbo;
    };

    dynamic_array<SkinJob*>& SkinJobs()
    {
        static dynamic_array<SkinJob*> s_Jobs(kMemSkinning);
        return s_Jobs;
    }
    JobScheduler::JobGroupID s_SkinGroup = -1;
    // The fence the next insertion gives, and the one the running pass's jobs come before.
    uint32_t s_NextFence = 1;
    // Taken from s_NextFence when a pass begins. If that was 5, waiting on fence 4 returns at once
    // and waiting on 5 waits for the jobs.
    uint32_t s_PassFence = 0;

    void WaitForSkinJobs()
    {
        if (s_SkinGroup < 0)
            return;
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(s_SkinGroup);
        // Later waits return at once, and a SkinMesh that follows in the same pass runs its job on
        // the calling thread.
        s_SkinGroup = -1;
    }

    int RunSkinJob(void* userData)
    {
        SkinJob& job = *static_cast<SkinJob*>(userData);
        GetGfxDeviceServices().deformSkinnedMeshJob(job.info);
        return 0;
    }
}

void GfxDevice::BeginSkinning(int maxSkinCount)
{
    WaitForSkinJobs();
    JobScheduler* scheduler = GetJobScheduler();
    s_SkinGroup = scheduler != nullptr && maxSkinCount > 0 ? scheduler->BeginGroup(maxSkinCount) : -1;
    s_PassFence = s_NextFence;
    // The list holds pointers, so growing past this size does not move a job that a worker is
    // using.
    SkinJobs().reserve(size_t(maxSkinCount > 0 ? maxSkinCount : 0));
}

bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    VertexStreamData mapped = {};
    if (vbo != nullptr && !vbo->MapStream(mapped, 0))
    {
        skin.Release();
        return false;
    }
    // The job writes vertexCount vertices of the output stride: the mapped stream must hold them.
    if (vbo != nullptr && (mapped.buffer == nullptr || skin.vertexCount < 0 ||
        uint64_t(mapped.stride) * mapped.vertexCount < uint64_t(uint32_t(skin.outStride)) * uint32_t(skin.vertexCount)))
    {
        ErrorString("Skinned vertices do not fit the mapped vertex buffer");
        vbo->UnmapStream(0);
        skin.Release();
        return false;
    }
    if (GetGfxDeviceServices().deformSkinnedMeshJob == nullptr)
    {
        ErrorString("Skinning has no deform kernel");
        if (vbo != nullptr)
            vbo->UnmapStream(0);
        skin.Release();
        return false;
    }
    SkinJob* job = KESTO_NEW(SkinJob, kMemSkinning)();
    job->info = skin;
    job->vbo = vbo;
    if (vbo != nullptr)
        job->info.outVertices = mapped.buffer;
    SkinJobs().push_back(job);
    JobScheduler* scheduler = GetJobScheduler();
    // Without a scheduler or group, or when the submission is refused, the job runs here, so an
    // accepted request is deformed in either case.
    if (scheduler == nullptr || s_SkinGroup < 0 || !scheduler->SubmitJob(s_SkinGroup, &RunSkinJob, job, nullptr))
        RunSkinJob(job);
    return true;
}

void GfxDevice::EndSkinning()
{
    // Comes first, because the jobs write into the mapped buffers and read the requests that are
    // given up below.
    WaitForSkinJobs();
    dynamic_array<SkinJob*>& jobs = SkinJobs();
    for (SkinJob* job : jobs)
    {
        if (job->vbo != nullptr)
            job->vbo->UnmapStream(0);
        job->info.Release();
        KESTO_DELETE(job, kMemSkinning);
    }
    jobs.clear();
}

uint32_t GfxDevice::GetNextCPUFence()
{
    return s_NextFence;
}

void GfxDevice::InsertCPUFence()
{
    ++s_NextFence;
}

void GfxDevice::WaitOnCPUFence(uint32_t fence)
{
    // Fences before the running pass were passed when their pass ended.
    if (fence >= s_PassFence)
        WaitForSkinJobs();
}
