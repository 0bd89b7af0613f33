/*
 * Runs queued path searches in slices on one mesh query. Request fills a free slot, Update carries
 * slots from the queue head through begin, continue and finish, and GetPathResult copies the path
 * out and frees the slot. A slot's status says where it stands: 0 is waiting, then in progress,
 * then success or failure. All slots share the query, so when the budget runs out the head stays
 * put and the next Update resumes the same search before it starts another.
 */
#include "Runtime/NavMesh/Library/PathRequestQueue.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>

namespace
{
// A finished result waits this many steps to be collected.
const int kMaxKeepAlive = 2;
}

dtPathRequestQueue::dtPathRequestQueue()
    : m_NextHandle(1), m_MaxPathSize(0), m_QueueHead(0), m_Query(nullptr), m_Mesh(nullptr)
{
    for (Slot& slot : m_Slots)
    {
        slot.ref = 0;
        slot.path = nullptr;
        slot.npath = 0;
        slot.status = 0;
        slot.keepAlive = 0;
        slot.stamp = 0;
        slot.filter = dtAreaFilter();
    }
}

dtPathRequestQueue::~dtPathRequestQueue()
{
    Release();
}

// Nulls what it frees, so Init can run again and the destructor can follow without freeing a path
// twice.
void dtPathRequestQueue::Release()
{
    dtMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    for (Slot& slot : m_Slots)
    {
        dtFree(slot.path);
        slot.path = nullptr;
    }
}

bool dtPathRequestQueue::Init(int maxPathSize, int maxSearchNodes, const dtTiledMesh* mesh)
{
    Release();
    m_Mesh = mesh;
    m_MaxPathSize = maxPathSize;
    m_Query = dtMeshQuery::Create(mesh, maxSearchNodes);
    if (m_Query == nullptr)
        return false;
    for (Slot& slot : m_Slots)
    {
        slot.ref = 0;
        slot.status = 0;
        slot.path = dtAllocateArray<dtPolyHandle>(size_t(dtMax(maxPathSize, 1)));
        if (slot.path == nullptr)
            return false;
    }
    m_QueueHead = 0;
    return true;
}

uint32_t dtPathRequestQueue::Request(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos, const dtAreaFilter* filter)
{
    if (m_Query == nullptr)
        return 0;
    for (Slot& slot : m_Slots)
    {
        if (slot.ref != 0)
            continue;
        slot.ref = m_NextHandle;
        // Handle 0 means no request, so the counter steps over it when it wraps: after 0xFFFFFFFF
        // comes 1.
        m_NextHandle++;
        if (m_NextHandle == 0)
            m_NextHandle++;
        dtCopy(slot.startPos, startPos);
        dtCopy(slot.endPos, endPos);
        slot.startRef = startRef;
        slot.endRef = endRef;
        // Copied by value because the search starts in a later Update, when the caller's filter
        // may be gone.
        slot.filter = *filter;
        slot.status = 0;
        slot.npath = 0;
        slot.keepAlive = 0;
        return slot.ref;
    }
    return 0;
}

void dtPathRequestQueue::Update(int maxIters)
{
    if (m_Query == nullptr)
        return;
    int remaining = maxIters;
    for (int i = 0; i < kSlotCount; ++i)
    {
        // The head grows without a reset; its 32-bit wrap keeps the slot order because 2^32 is a
        // multiple of 8. Each pass moves on or breaks, so one Update visits a slot at most once.
        Slot& slot = m_Slots[m_QueueHead % kSlotCount];
        if (slot.ref == 0)
        {
            m_QueueHead++;
            continue;
        }
        if (slot.status & (NAV_SUCCESS | NAV_FAILURE))
        {
            // A result finished in the first Update counts to 1 and 2 in the next two and is
            // dropped in the fourth, at 3, if each of them reaches the slot.
            slot.keepAlive++;
            if (slot.keepAlive > kMaxKeepAlive)
            {
                slot.ref = 0;
                slot.status = 0;
            }
            m_QueueHead++;
            continue;
        }
        if (slot.status == 0)
        {
            slot.status = m_Query->BeginPathSearch(slot.startRef, slot.endRef, slot.startPos, slot.endPos, &slot.filter);
            slot.stamp = m_Mesh->GetChangeCounter();
        }
        if (NavInProgress(slot.status))
        {
            int done = 0;
            slot.status = m_Query->ContinuePathSearch(remaining, &done);
            remaining -= done;
        }
        if (NavSucceeded(slot.status))
            slot.status = m_Query->FinishPathSearch(slot.path, &slot.npath, m_MaxPathSize);
        if (remaining <= 0)
            break;
        m_QueueHead++;
    }
}

dtPathRequestQueue::Slot* dtPathRequestQueue::FindSlot(uint32_t handle)
{
    // Free slots have ref 0, so without the test a zero handle would match one of them.
    for (Slot& slot : m_Slots)
        if (handle != 0 && slot.ref == handle)
            return &slot;
    return nullptr;
}

const dtPathRequestQueue::Slot* dtPathRequestQueue::FindSlot(uint32_t handle) const
{
    return const_cast<dtPathRequestQueue*>(this)->FindSlot(handle);
}

dtResult dtPathRequestQueue::GetRequestStatus(uint32_t handle) const
{
    const Slot* slot = FindSlot(handle);
    return slot != nullptr ? slot->status : NAV_FAILURE;
}

dtResult dtPathRequestQueue::GetPathResult(uint32_t handle, dtPolyHandle* path, int maxPath, int* npath, uint32_t* stamp)
{
    Slot* slot = FindSlot(handle);
    if (slot == nullptr)
        return NAV_FAILURE;
    slot->ref = 0;
    slot->status = 0;
    const int count = dtMin(slot->npath, maxPath);
    if (count > 0)
        std::memcpy(path, slot->path, sizeof(dtPolyHandle) * size_t(count));
    *npath = dtMax(count, 0);
    if (stamp != nullptr)
        *stamp = slot->stamp;
    return NAV_SUCCESS;
}

void dtPathRequestQueue::InvalidateRequest(uint32_t handle)
{
    Slot* slot = FindSlot(handle);
    // Only a running search is marked: a waiting one takes its stamp when it starts, and a
    // finished one keeps the stamp it has.
    if (slot != nullptr && NavInProgress(slot->status))
        slot->stamp = 0;
}
