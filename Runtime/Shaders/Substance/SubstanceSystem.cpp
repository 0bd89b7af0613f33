/*
 * Runs procedural materials through linking, computation and upload. Unlinked materials wait in
 * m_WaitingMaterials, a worker thread links them in batches and computes the queued requests one
 * at a time, and Update uploads finished results from m_IntegrationList. m_PendingList holds input
 * changes for which no computation has been asked yet. Each list has its own lock, and work is
 * entered in its next place before it leaves the last one, so the idle and readiness checks do not
 * miss it in transit.
 */
#include "Runtime/Shaders/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cerrno>
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/Substance/ProceduralLinking.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
    SubstanceSystem* s_System = nullptr;

    // Bounds a single linking step: 45 waiting materials are taken as 20, 20 and 5.
    const int kMaxLinkedPerStep = 20;
    const int kMaxComputedPerWake = 40;
    const int kMaxUploadsPerUpdate = 40;
    const uint32_t kMiB = 1024u * 1024u;

    void LogSemaphoreFailure(const char* operation)
    {
        ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", operation, errno).c_str());
    }

    // Raises small alignments to 16: a request for 4 gets 16, while 32 stays 32. A failed
    // allocation is logged and handed to the library as null.
    void* OnMalloc(size_t size, size_t alignment)
    {
        void* memory = KESTO_MALLOC_ALIGNED(kMemSubstance, size, alignment < 16 ? 16 : alignment);
        if (memory == nullptr)
            ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
        return memory;
    }

    void OnFree(void* memory)
    {
        KESTO_FREE(kMemSubstance, memory);
    }

    // Called by the library when an output is done. The output ID leads through the output map to
    // a texture, and the pixels are stored for that texture in the current request; an output that
    // is not in the map is ignored.
    void OnOutputCompleted(SubstanceHandle* handle, unsigned outputIndex)
    {
        SubstanceSystem* system = GetSubstanceSystem();
        if (system == nullptr || system->GetCurrentRequest() == nullptr)
            return;
        SubstanceOutputDesc desc;
        if (substanceHandleGetOutputDesc(handle, outputIndex, &desc) != 0)
            return;
        auto found = system->GetOutputMap().find(desc.outputId);
        if (found == system->GetOutputMap().end())
            return;
        SubstanceResults& results = system->GetCurrentRequest()->results;
        SubstanceTexture& record = results[found->second];
        // The same output can complete more than once in a request, so the earlier buffer is freed
        // before its record is overwritten.
        if (record.buffer != nullptr)
            KESTO_FREE(kMemSubstance, record.buffer);
        record = SubstanceTexture();
        if (substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.outputId, 1, &record) != 0)
        {
            // Without a record, Update does not call UploadResult for this texture, which keeps
            // what it showed before.
            results.erase(found->second);
            ProceduralMaterial* material = system->GetCurrentMaterial();
            ErrorStringWithInstanceID("Failed to retrieve substance texture data", material ? material->GetInstanceID() : 0);
        }
    }

    void OnRaiseBudget(SubstanceHandle*, size_t)
    {
        SubstanceSystem* system = GetSubstanceSystem();
        ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
        // Step 3 is the end of the budget table, so there is nothing further to grow to.
        if (material == nullptr || material->GetLinkedData() == nullptr || material->GetLinkedData()->budgetStep == 3)
            return;
        system->SetMemoryBudget(material, true, true);
    }

    void OnInputImageLock(SubstanceHandle*, void*, unsigned inputIndex, SubstanceTextureInput* image)
    {
        SubstanceSystem* system = GetSubstanceSystem();
        ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
        if (material != nullptr && image != nullptr)
            ApplyTextureInput(*material, inputIndex, *image);
    }

    void OnInputImageUnlock(SubstanceHandle*, void*, unsigned, SubstanceTextureInput*) {}

    template<class Function>
    SubstanceCallbackFunction AsCallback(Function function)
    {
        // The cast switches off signature checking, so each handler must have exactly the
        // parameters the library uses for that callback.
        return reinterpret_cast<SubstanceCallbackFunction>(function);
    }

    // The result records own their pixel buffers; clearing the map alone would leak them.
    void FreeResults(SubstanceResults& results)
    {
        for (auto& entry : results)
            if (entry.second.buffer != nullptr)
                KESTO_FREE(kMemSubstance, entry.second.buffer);
        results.clear();
    }
}

// Converts a step to a byte count. Any step outside 0 to 3 yields 1, which SetMemoryBudget
// replaces by the 128 MiB of step 0 when it is raising a budget.
uint32_t GetSubstanceMemoryBudget(int step)
{
    switch (step)
    {
        case 0: return 128 * kMiB;
        case 1: return 256 * kMiB;
        case 2: return 512 * kMiB;
        case 3: return 0;
        default: return 1;
    }
}

void BuildSubstanceResources(int processorUsage, int processorCount, uint32_t budget, SubstanceResources& resources)
{
    resources = SubstanceResources();
    // At least one core is kept, even on a single-processor machine where the division gives 0.
    const int half = std::max(1, processorCount / 2);
    for (int i = 0; i < 32; ++i)
    {
        // Usage 1 keeps only core 0, usage 2 keeps the first half and other values keep all 32
        // entries. With 8 processors and usage 2, entries 0 to 3 are used and 4 to 31 are left.
        const bool left = (processorUsage == 2 && i >= half) || (processorUsage == 1 && i > 0);
        resources.cores[i] = left ? kSubstanceCoreLeave : kSubstanceCoreUse;
    }
    resources.memoryBudget = budget;
}

void SubstanceSystem::LoadProgress::Increase(float n)
{
    // Progress is capped at the total. With total 20, weight 0.5 and 5 done, the output is 5 * 0.5
    // / 20 = 0.125; a total of 0 reports 1 and avoids the division.
    done = std::min(done + n, total);
    if (output != nullptr)
        *output = total == 0.0f ? 1.0f : done * weight / total;
}

SubstanceSystem::SubstanceSystem()
{
    // The count starts at 0, so the worker sleeps until the first Signal.
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        LogSemaphoreFailure("open");
    else
        m_SemaphoreValid = true;
    if (substanceContextInit(&m_Context, this, kSubstanceEngineVersion, 0) != 0)
    {
        ErrorString("Failed to initialize substance context");
        // A null context tells the destructor that there is nothing to release.
        m_Context = nullptr;
    }
    else
    {
        substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, AsCallback(&OnMalloc));
        substanceContextSetCallback(m_Context, kSubstanceCallbackFree, AsCallback(&OnFree));
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, AsCallback(&OnInputImageLock));
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock, AsCallback(&OnInputImageUnlock));
        substanceContextSetCallback(m_Context, kSubstanceCallbackRaiseBudget, AsCallback(&OnRaiseBudget));
        substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted, AsCallback(&OnOutputCompleted));
    }
    // The thread starts after the semaphore and callbacks are in place, because it uses them at
    // once. The processor usage follows because it also adjusts the priority of the running
    // thread.
    m_Thread.SetName("KestoSubstanceThread");
    m_Thread.Run(&SubstanceSystem::WorkerEntry, this, 0, -1);
    SetProcessorUsage(1);
}

SubstanceSystem::~SubstanceSystem()
{
    // The quit flag must be set before the signal, otherwise the woken worker could miss it and go
    // back to sleep. Once the thread has ended, the integration and pending lists can be emptied
    // without their locks.
    m_Thread.SignalQuit();
    Signal();
    m_Thread.WaitForExit(true);
    ClearProcessingQueue();
    for (SubstanceRequest* request : m_IntegrationList)
        DeleteRequest(request);
    m_IntegrationList.clear();
    for (SubstanceRequest* request : m_PendingList)
        DeleteRequest(request);
    m_PendingList.clear();
    if (m_Context != nullptr)
        substanceContextRelease(m_Context);
    if (m_SemaphoreValid && sem_destroy(&m_Semaphore) != 0)
        LogSemaphoreFailure("close");
}

int SubstanceSystem::WorkerEntry(void* system)
{
    static_cast<SubstanceSystem*>(system)->WorkerLoop();
    return 0;
}

void SubstanceSystem::WorkerLoop()
{
    while (!m_Thread.IsQuitSignaled())
    {
        if (m_SemaphoreValid && sem_wait(&m_Semaphore) != 0)
        {
            // An interrupted wait is not an error; the loop checks the quit flag and waits again.
            if (errno == EINTR)
                continue;
            LogSemaphoreFailure("wait on");
            return;
        }
        // Signals posted meanwhile count as one pass.
        while (m_SemaphoreValid && sem_trywait(&m_Semaphore) == 0) {}
        if (m_Thread.IsQuitSignaled())
            break;
        // Work beyond this many requests stays queued until another signal, which Update posts as
        // long as the system is not idle.
        for (int i = 0; i < kMaxComputedPerWake; ++i)
            ProcessNext();
        // Counted after the work, so a change in the counter means that a whole pass has finished.
        m_WorkerPasses.fetch_add(1, std::memory_order_acq_rel);
    }
}

void SubstanceSystem::Signal()
{
    if (m_SemaphoreValid && sem_post(&m_Semaphore) != 0)
        LogSemaphoreFailure("post to");
}

// Stays 0 when the semaphore could not be created.
int SubstanceSystem::GetSignalCount()
{
    int value = 0;
    if (m_SemaphoreValid)
        sem_getvalue(&m_Semaphore, &value);
    return value;
}

// Frees buffers that were uploaded as well as those that never were. The request must already be
// out of reach of other threads, or its list's lock must be held.
void SubstanceSystem::DeleteRequest(SubstanceRequest* request)
{
    FreeResults(request->results);
    KESTO_DELETE(request, kMemSubstance);
}

// The caller must hold the lock of the list passed in. Returns null when the material has no
// request there.
SubstanceRequest* SubstanceSystem::FindRequest(std::list<SubstanceRequest*>& list, ProceduralMaterial* material)
{
    for (SubstanceRequest* request : list)
        if (request->material == material)
            return request;
    return nullptr;
}

// One worker step: links a batch of waiting materials, then takes the oldest request and computes
// it. Inputs collected in the request are applied just before the computation, so changes made
// while it was queued are included.
void SubstanceSystem::ProcessNext()
{
    LinkWaitingMaterials();
    SubstanceRequest* request = nullptr;
    {
        Mutex::AutoLock queue(m_QueueLock);
        if (m_ProcessingQueue.empty())
            return;
        request = m_ProcessingQueue.front();
        m_ProcessingQueue.pop_front();
        // Taken while the queue lock is still held, so no reader that holds the queue lock can
        // find the request in neither the queue nor m_Current.
        Mutex::AutoLock current(m_CurrentLock);
        m_Current = request;
    }
    ProceduralMaterial* material = request->material;
    for (const auto& input : request->pendingInputs)
        material->SetInputValue(input.first, input.second);
    request->pendingInputs.clear();
    // A freshly linked material, or one queued with a budget reset, gets its normal budget before
    // it computes; the marker is cleared so that this happens once.
    if (material == m_LastLinkedMaterial)
    {
        SetMemoryBudget(material, false, false);
        m_LastLinkedMaterial = nullptr;
    }
    // Entries of the previous computation must not match the output IDs of this one.
    m_OutputMap.clear();
    const bool started = material->StartComputation(request->results);
    {
        // Readers dereference m_Current under this lock: it is cleared before the request can be
        // integrated and freed on the main thread, or freed here.
        Mutex::AutoLock current(m_CurrentLock);
        if (started)
        {
            // The request joins the integration list before m_Current is cleared. A reader that
            // finds m_Current empty and then checks that list therefore still sees the material as
            // busy.
            Mutex::AutoLock integration(m_IntegrationLock);
            m_IntegrationList.push_back(request);
        }
        m_Current = nullptr;
    }
    // There is nothing to upload, so the request ends here on the worker.
    if (!started)
        DeleteRequest(request);
}

void SubstanceSystem::LinkWaitingMaterials()
{
    {
        Mutex::AutoLock waiting(m_WaitingLock);
        if (m_WaitingMaterials.empty())
            return;
    }
    // Held for the whole batch: RemoveSubstance takes the same lock, so it cannot return while a
    // material is still being linked here.
    Mutex::AutoLock link(m_LinkLock);
    std::vector<ProceduralMaterial*> batch;
    {
        Mutex::AutoLock waiting(m_WaitingLock);
        // The batch is a copy, and the materials remain in the waiting list while they are linked,
        // so they keep counting as busy.
        batch = m_WaitingMaterials;
    }
    if (batch.size() > size_t(kMaxLinkedPerStep))
        batch.resize(kMaxLinkedPerStep);
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        // Linking alone does not cause a computation. A material with loading behaviour 0 is
        // queued only if it carries the generate-all flag, which QueueSubstance adds for an
        // explicit request.
        if (!material->IsBroken() &&
            ((material->GetFlags() & kProceduralFlagGenerateAll) != 0 || material->GetLoadingBehavior() != 0))
        {
            QueueSubstance(material);
            m_LastLinkedMaterial = material;
        }
        // Removed only after being queued, so a waiting caller never sees a gap between the two
        // lists.
        Mutex::AutoLock waiting(m_WaitingLock);
        auto found = std::find(m_WaitingMaterials.begin(), m_WaitingMaterials.end(), material);
        if (found != m_WaitingMaterials.end())
            m_WaitingMaterials.erase(found);
    }
}

// Moves the system forward from the main thread: wakes the worker, advances animated materials and
// uploads a limited number of results. A flush skips the animation and finally drops the requests
// that have not started.
void SubstanceSystem::Update(bool flush)
{
    if (!IsIdle())
        Signal();
    {
        Mutex::AutoLock pending(m_PendingLock);
        // Inputs set through QueueInput last only until the next Update; unless QueueSubstance
        // claimed the request in between, they are discarded here.
        for (SubstanceRequest* request : m_PendingList)
            DeleteRequest(request);
        m_PendingList.clear();
    }
    // Animation pauses while a Wait call is active, so the loops that call Update do not add new
    // animated work to what they wait for.
    if (!m_Waiting.load(std::memory_order_acquire) && !flush)
    {
        const TimeManager* time = GetTimeManagerPtr();
        const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
        Mutex::AutoLock animated(m_AnimatedLock);
        // The loop runs over a copy, so it stays valid if the list of animated materials changes
        // during UpdateTime.
        const std::vector<ProceduralMaterial*> materials = m_AnimatedMaterials;
        for (ProceduralMaterial* material : materials)
            material->UpdateTime(now);
    }
    // With 45 finished requests, 40 are uploaded now and 5 on the next call. The lock covers only
    // the removal, so the worker can add results during an upload.
    for (int i = 0; i < kMaxUploadsPerUpdate; ++i)
    {
        SubstanceRequest* request = nullptr;
        {
            Mutex::AutoLock integration(m_IntegrationLock);
            if (m_IntegrationList.empty())
                break;
            request = m_IntegrationList.front();
            m_IntegrationList.pop_front();
        }
        for (auto& result : request->results)
            result.first->UploadResult(result.second);
        DeleteRequest(request);
    }
    if (flush)
        ClearProcessingQueue();
}

void SubstanceSystem::QueueSubstance(ProceduralMaterial* material)
{
    if (material == nullptr || material->IsBroken())
        return;
    if (material->GetKitHandle() == nullptr)
    {
        // Without this flag, a material that loads nothing would be linked and then not queued.
        if (material->GetLoadingBehavior() == kProceduralLoadingNothing)
            material->AddFlags(kProceduralFlagGenerateAll);
        QueueLoadingSubstance(material);
        return;
    }
    // The pending lock is taken before the queue lock, as in QueueInput. Using the opposite order
    // anywhere could deadlock the two.
    Mutex::AutoLock pending(m_PendingLock);
    Mutex::AutoLock queue(m_QueueLock);
    // One queued request per material is enough. A request already running does not count, so a
    // change made during a computation can still queue another.
    if (FindRequest(m_ProcessingQueue, material) != nullptr)
        return;
    // The pending request moves over as it is, which carries its collected inputs into the
    // computation.
    if (SubstanceRequest* request = FindRequest(m_PendingList, material))
    {
        m_PendingList.remove(request);
        m_ProcessingQueue.push_back(request);
        return;
    }
    SubstanceRequest* request = KESTO_NEW(SubstanceRequest, kMemSubstance)();
    request->material = material;
    m_ProcessingQueue.push_back(request);
}

void SubstanceSystem::QueueSubstanceWithBudgetReset(ProceduralMaterial* material)
{
    // Marks the material so that ProcessNext restores its normal budget before computing. The mark
    // must be set before the request becomes visible to the worker.
    m_LastLinkedMaterial = material;
    QueueSubstance(material);
}

void SubstanceSystem::QueueLoadingSubstance(ProceduralMaterial* material)
{
    if (material == nullptr || material->IsBroken() || material->GetKitHandle() != nullptr)
        return;
    SubstanceRequest* request = nullptr;
    {
        Mutex::AutoLock pending(m_PendingLock);
        request = FindRequest(m_PendingList, material);
        if (request != nullptr)
            m_PendingList.remove(request);
    }
    if (request != nullptr)
    {
        // An unlinked material takes its values directly, so the collected inputs are written to
        // it before their request is deleted.
        for (const auto& input : request->pendingInputs)
            material->SetInputValue(input.first, input.second);
        DeleteRequest(request);
    }
    Mutex::AutoLock waiting(m_WaitingLock);
    // A material waits at most once, however often it is queued.
    if (std::find(m_WaitingMaterials.begin(), m_WaitingMaterials.end(), material) == m_WaitingMaterials.end())
        m_WaitingMaterials.push_back(material);
}

// Chooses where a new value goes. An unlinked or waiting material takes it directly; otherwise it
// joins the queued or pending request, or a new pending one. It does not start a computation:
// QueueSubstance must follow.
void SubstanceSystem::QueueInput(ProceduralMaterial* material, const EngineString& name, const SubstanceValue& value)
{
    if (material == nullptr || material->IsBroken())
        return;
    if (material->GetKitHandle() == nullptr)
    {
        material->SetInputValue(name, value);
        return;
    }
    // Held to the end, so two threads cannot both find no request and create two for the same
    // material.
    Mutex::AutoLock pending(m_PendingLock);
    {
        Mutex::AutoLock queue(m_QueueLock);
        if (SubstanceRequest* request = FindRequest(m_ProcessingQueue, material))
        {
            // A second value for the same name replaces the first, so only the latest reaches the
            // computation.
            request->pendingInputs[name] = value;
            return;
        }
    }
    if (SubstanceRequest* request = FindRequest(m_PendingList, material))
    {
        request->pendingInputs[name] = value;
        return;
    }
    bool waiting;
    {
        Mutex::AutoLock lock(m_WaitingLock);
        waiting = std::find(m_WaitingMaterials.begin(), m_WaitingMaterials.end(), material) != m_WaitingMaterials.end();
    }
    if (waiting)
    {
        material->SetInputValue(name, value);
        return;
    }
    SubstanceRequest* request = KESTO_NEW(SubstanceRequest, kMemSubstance)();
    request->material = material;
    request->pendingInputs[name] = value;
    m_PendingList.push_back(request);
}

void SubstanceSystem::AddAnimatedSubstance(ProceduralMaterial* material)
{
    // Materials without the animated flag are ignored, and repeated calls keep a single entry.
    if (material == nullptr || (material->GetFlags() & kProceduralFlagAnimated) == 0)
        return;
    Mutex::AutoLock animated(m_AnimatedLock);
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material);
}

// The lock covers only the lookup, so the computation may have ended by the time the caller uses
// the answer.
ProceduralMaterial* SubstanceSystem::GetRunningMaterial()
{
    Mutex::AutoLock current(m_CurrentLock);
    return m_Current != nullptr ? m_Current->material : nullptr;
}

// Looks through the stages in the order work passes them, so a material moving forward cannot slip
// past. Pending inputs do not count, because no computation has been requested for them.
bool SubstanceSystem::IsProcessing(ProceduralMaterial* material)
{
    {
        Mutex::AutoLock waiting(m_WaitingLock);
        if (std::find(m_WaitingMaterials.begin(), m_WaitingMaterials.end(), material) != m_WaitingMaterials.end())
            return true;
    }
    {
        Mutex::AutoLock queue(m_QueueLock);
        if (FindRequest(m_ProcessingQueue, material) != nullptr)
            return true;
        Mutex::AutoLock current(m_CurrentLock);
        if (m_Current != nullptr && m_Current->material == material)
            return true;
    }
    Mutex::AutoLock integration(m_IntegrationLock);
    return FindRequest(m_IntegrationList, material) != nullptr;
}

// Unlike IsProcessing, this also counts pending inputs and covers every material.
bool SubstanceSystem::IsIdle()
{
    {
        Mutex::AutoLock waiting(m_WaitingLock);
        if (!m_WaitingMaterials.empty())
            return false;
    }
    {
        Mutex::AutoLock pending(m_PendingLock);
        if (!m_PendingList.empty())
            return false;
    }
    {
        Mutex::AutoLock queue(m_QueueLock);
        if (!m_ProcessingQueue.empty())
            return false;
        Mutex::AutoLock current(m_CurrentLock);
        if (m_Current != nullptr)
            return false;
    }
    Mutex::AutoLock integration(m_IntegrationLock);
    return m_IntegrationList.empty();
}

bool SubstanceSystem::IsGenerationMaterial(ProceduralMaterial* material, int generation) const
{
    // The null check lets callers pass a missing material, which matches no generation.
    return material != nullptr && material->GetLoadGeneration() == generation;
}

bool SubstanceSystem::IsLoadGenerationReady()
{
    const int generation = GetLoadGeneration();
    // Callers hold the lock of the list they pass.
    auto anyOf = [&](const std::list<SubstanceRequest*>& list) {
        for (const SubstanceRequest* request : list)
            if (IsGenerationMaterial(request->material, generation))
                return true;
        return false;
    };
    {
        Mutex::AutoLock waiting(m_WaitingLock);
        for (ProceduralMaterial* material : m_WaitingMaterials)
            if (IsGenerationMaterial(material, generation))
                return false;
    }
    {
        Mutex::AutoLock pending(m_PendingLock);
        if (anyOf(m_PendingList))
            return false;
    }
    {
        Mutex::AutoLock queue(m_QueueLock);
        if (anyOf(m_ProcessingQueue))
            return false;
        Mutex::AutoLock current(m_CurrentLock);
        if (m_Current != nullptr && IsGenerationMaterial(m_Current->material, generation))
            return false;
    }
    Mutex::AutoLock integration(m_IntegrationLock);
    return !anyOf(m_IntegrationList);
}

// Blocks until nothing of the current load generation is left. Results are uploaded by Update, so
// the main thread has to call it here; another thread only wakes the worker and depends on the
// main thread for the uploads.
void SubstanceSystem::WaitForLoadGeneration(LoadProgress* progress)
{
    m_Waiting.store(true, std::memory_order_release);
    auto waitingCount = [&]() {
        Mutex::AutoLock waiting(m_WaitingLock);
        return m_WaitingMaterials.size();
    };
    size_t waiting = waitingCount();
    if (progress != nullptr)
        progress->total += float(waiting);
    while (!IsLoadGenerationReady())
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        else
            Signal();
        const size_t now = waitingCount();
        // Progress counts materials leaving the waiting list, not finished computations. A drop
        // from 12 to 9 adds 3, and a rise adds nothing.
        if (progress != nullptr && now < waiting)
            progress->Increase(float(waiting - now));
        waiting = now;
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false, std::memory_order_release);
}

void SubstanceSystem::WaitForSubstance(ProceduralMaterial* material)
{
    m_Waiting.store(true, std::memory_order_release);
    // Ends when the material is in none of the stages IsProcessing checks, so its results have
    // been uploaded or dropped by then.
    while (IsProcessing(material))
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        else
            Signal();
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false, std::memory_order_release);
}

void SubstanceSystem::ClearProcessingQueue()
{
    Mutex::AutoLock queue(m_QueueLock);
    for (SubstanceRequest* request : m_ProcessingQueue)
        DeleteRequest(request);
    m_ProcessingQueue.clear();
}

// Removes all traces of a material, so that it can be destroyed afterwards. The stages are cleared
// in the order work moves through them; clearing a later one first would let the worker refill it
// from an earlier one.
void SubstanceSystem::RemoveSubstance(ProceduralMaterial* material)
{
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        m_AnimatedMaterials.erase(std::remove(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material),
            m_AnimatedMaterials.end());
        // Waits for a linking batch in progress, which may hold this material in its own copy of
        // the list.
        Mutex::AutoLock link(m_LinkLock);
        Mutex::AutoLock waiting(m_WaitingLock);
        m_WaitingMaterials.erase(std::remove(m_WaitingMaterials.begin(), m_WaitingMaterials.end(), material),
            m_WaitingMaterials.end());
    }
    {
        Mutex::AutoLock pending(m_PendingLock);
        for (auto it = m_PendingList.begin(); it != m_PendingList.end();)
            if ((*it)->material == material)
            {
                DeleteRequest(*it);
                it = m_PendingList.erase(it);
            }
            else
                ++it;
    }
    {
        Mutex::AutoLock queue(m_QueueLock);
        for (auto it = m_ProcessingQueue.begin(); it != m_ProcessingQueue.end();)
            if ((*it)->material == material)
            {
                DeleteRequest(*it);
                it = m_ProcessingQueue.erase(it);
            }
            else
                ++it;
    }
    // A running computation on this material, or on one sharing its linked package, ends first.
    for (;;)
    {
        bool busy;
        {
            Mutex::AutoLock current(m_CurrentLock);
            ProceduralMaterial* running = m_Current != nullptr ? m_Current->material : nullptr;
            busy = running != nullptr && (running == material ||
                (material->GetLinkedData() != nullptr && running->GetLinkedData() == material->GetLinkedData()));
        }
        if (!busy)
            break;
        Thread::Sleep(0.001);
    }
    {
        // This must follow the wait above, because a computation that has just ended puts its
        // request into this list.
        Mutex::AutoLock integration(m_IntegrationLock);
        for (auto it = m_IntegrationList.begin(); it != m_IntegrationList.end();)
            if ((*it)->material == material)
            {
                DeleteRequest(*it);
                it = m_IntegrationList.erase(it);
            }
            else
                ++it;
    }
    Mutex::AutoLock budget(m_BudgetLock);
    if (m_BudgetHolder == material)
        m_BudgetHolder = nullptr;
    if (m_LastLinkedMaterial == material)
        m_LastLinkedMaterial = nullptr;
}

// Cancels the owning material's work as a whole, because one request carries the results of
// several textures.
void SubstanceSystem::RemoveTexture(ProceduralTexture* texture)
{
    if (texture != nullptr && texture->GetSubstanceMaterial() != nullptr)
        RemoveSubstance(texture->GetSubstanceMaterial());
}

void SubstanceSystem::RemoveArchive(SubstanceArchive* archive)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ProceduralMaterial::GetClassIDStatic(), &materials, false);
    for (Object* object : materials)
    {
        ProceduralMaterial* material = static_cast<ProceduralMaterial*>(object);
        if (material->GetArchive() == archive)
        {
            // Running work must end before the linked data it reads is released, and the package
            // reference is dropped last.
            RemoveSubstance(material);
            material->ReleaseLinkedData();
            material->SetSubstancePackage(nullptr);
        }
    }
}

void SubstanceSystem::SetProcessorUsage(int usage)
{
    // Stored for later SetMemoryBudget calls, which pass it on as the set of usable cores; handles
    // already configured keep theirs.
    m_ProcessorUsage = usage;
    m_Thread.UpdateCurrentPriority(usage == 2 || usage == 3 ? 2 : 0);
}

void SubstanceSystem::SetCurrentResults(const SubstanceResults& results)
{
    if (m_Current == nullptr)
        return;
    // The old buffers are freed, then the new records are copied with their buffer pointers. The
    // request owns those buffers from then on, so the caller must not free them.
    FreeResults(m_Current->results);
    m_Current->results = results;
}

// Applies a budget to the linked handle: the material's own cache size, or its budget step when
// raising. With grow, the step goes up first, so step 1 becomes 2 and gives 512 MiB.
void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool raise, bool grow)
{
    SubstanceLinkedData* linked = material != nullptr ? material->GetLinkedData() : nullptr;
    if (linked == nullptr || linked->handle == nullptr)
        return;
    if (grow)
        linked->budgetStep += 1;
    uint32_t budget = GetSubstanceMemoryBudget(raise ? linked->budgetStep : linked->cacheSize);
    if (raise && budget == 1)
        budget = GetSubstanceMemoryBudget(0);
    SubstanceResources resources;
    BuildSubstanceResources(m_ProcessorUsage, GetProcessorCount(), budget, resources);
    const int instanceID = material->GetInstanceID();
    if (substanceHandleSwitchResources(linked->handle, 0, &resources, nullptr, 0) != 0)
        ErrorStringWithInstanceID("Failed to set substance memory budget", instanceID);
    // A growing budget is set from inside the library's callback, while the handle is already
    // computing, so only the other cases start it.
    if (!grow && substanceHandleStart(linked->handle, 0) != 0)
        ErrorStringWithInstanceID("Failed to update substance memory budget", instanceID);
}

// Lets one material at a time hold a raised budget. The previous holder falls back to its own
// cache size, unless it shares the kit handle with the current one.
void SubstanceSystem::RaiseBudgetForCurrent()
{
    Mutex::AutoLock budget(m_BudgetLock);
    ProceduralMaterial* current = GetCurrentMaterial();
    if (current == nullptr)
        return;
    if (m_BudgetHolder != nullptr && m_BudgetHolder->GetKitHandle() != current->GetKitHandle())
        SetMemoryBudget(m_BudgetHolder, false, false);
    m_BudgetHolder = current;
    SetMemoryBudget(current, true, false);
}

SubstanceSystem* GetSubstanceSystem()
{
    return s_System;
}

void CreateSubstanceSystem()
{
    // Repeated calls keep the existing system.
    if (s_System == nullptr)
        s_System = KESTO_NEW(SubstanceSystem, kMemSubstance)();
}

void DestroySubstanceSystem()
{
    if (s_System != nullptr)
        KESTO_DELETE(s_System, kMemSubstance);
}
