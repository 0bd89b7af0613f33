#pragma once

#include <atomic>
#include <list>
#include <map>
#include <semaphore.h>
#include <vector>
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

class ProceduralTexture;
class SubstanceArchive;

// One unit of work for one material: values set meanwhile, then the computed outputs.
struct SubstanceRequest
{
    ProceduralMaterial* material = nullptr;
    std::map<EngineString, SubstanceValue> pendingInputs;
    SubstanceResults results;
};

// Memory budget of a budget step: 128, 256 and 512 MiB for 0 to 2, none (0) for 3, 1 byte else.
uint32_t GetSubstanceMemoryBudget(int step);
// The kit's resources: cores left by the processor usage (1 one core, 2 half, 3 all) and a budget.
void BuildSubstanceResources(int processorUsage, int processorCount, uint32_t budget, SubstanceResources& resources);

// The process-wide service that links procedural materials and computes their textures on a
// worker thread, and uploads the results on the main thread.
class SubstanceSystem
{
public:
    struct LoadProgress
    {
        float* output = nullptr;
        float weight = 1.0f;
        float total = 0.0f;
        float done = 0.0f;
        void Increase(float n);
    };

    SubstanceSystem();
    ~SubstanceSystem();

    void Update(bool flush);
    void QueueSubstance(ProceduralMaterial* material);
    void QueueSubstanceWithBudgetReset(ProceduralMaterial* material);
    void QueueLoadingSubstance(ProceduralMaterial* material);
    void QueueInput(ProceduralMaterial* material, const EngineString& name, const SubstanceValue& value);
    void AddAnimatedSubstance(ProceduralMaterial* material);
    bool IsProcessing(ProceduralMaterial* material);
    bool IsIdle();
    bool IsLoadGenerationReady();
    void WaitForLoadGeneration(LoadProgress* progress);
    void WaitForSubstance(ProceduralMaterial* material);
    void ClearProcessingQueue();
    void RemoveSubstance(ProceduralMaterial* material);
    void RemoveTexture(ProceduralTexture* texture);
    void RemoveArchive(SubstanceArchive* archive);
    void SetProcessorUsage(int usage);
    int GetProcessorUsage() const { return m_ProcessorUsage; }
    void SetCurrentResults(const SubstanceResults& results);

    int GetLoadGeneration() const { return m_LoadGeneration.load(std::memory_order_acquire); }
    void AdvanceLoadGeneration() { m_LoadGeneration.fetch_add(1, std::memory_order_acq_rel); }

    // The worker's step and the link step; public for the waits of tests.
    void ProcessNext();
    void LinkWaitingMaterials();
    void SetMemoryBudget(ProceduralMaterial* material, bool raise, bool grow);
    void RaiseBudgetForCurrent();
    void SetLastLinkedMaterial(ProceduralMaterial* material) { m_LastLinkedMaterial = material; }

    // Read by the kit callbacks on the worker, which alone changes them.
    SubstanceContext* GetContext() const { return m_Context; }
    std::map<uint32_t, ProceduralTexture*>& GetOutputMap() { return m_OutputMap; }
    SubstanceRequest* GetCurrentRequest() const { return m_Current; }
    ProceduralMaterial* GetCurrentMaterial() const { return m_Current != nullptr ? m_Current->material : nullptr; }
    // The material the worker computes now, read from any other thread.
    ProceduralMaterial* GetRunningMaterial();
    // How many passes the worker has run (tests wait on work, never on time).
    int GetWorkerPassCount() const { return m_WorkerPasses.load(std::memory_order_acquire); }
    // Signals posted and not yet taken by the worker.
    int GetSignalCount();

    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

private:
    static int WorkerEntry(void* system);
    void WorkerLoop();
    void Signal();
    void DeleteRequest(SubstanceRequest* request);
    bool IsGenerationMaterial(ProceduralMaterial* material, int generation) const;
    SubstanceRequest* FindRequest(std::list<SubstanceRequest*>& list, ProceduralMaterial* material);

    SubstanceContext* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    std::atomic<int> m_LoadGeneration{ 0 };
    std::list<SubstanceRequest*> m_PendingList;
    std::list<SubstanceRequest*> m_ProcessingQueue;
    std::list<SubstanceRequest*> m_IntegrationList;
    std::vector<ProceduralMaterial*> m_WaitingMaterials;
    Thread m_Thread;
    Mutex m_QueueLock;
    Mutex m_IntegrationLock;
    Mutex m_CurrentLock;
    Mutex m_WaitingLock;
    Mutex m_PendingLock;
    Mutex m_BudgetLock;
    Mutex m_AnimatedLock;
    Mutex m_LinkLock;
    SubstanceRequest* m_Current = nullptr;
    ProceduralMaterial* m_BudgetHolder = nullptr;
    std::vector<ProceduralMaterial*> m_AnimatedMaterials;
    int m_ProcessorUsage = 1;
    ProceduralMaterial* m_LastLinkedMaterial = nullptr;
    std::atomic<bool> m_Waiting{ false };
    sem_t m_Semaphore;
    bool m_SemaphoreValid = false;
    std::atomic<int> m_WorkerPasses{ 0 };
};

SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();
