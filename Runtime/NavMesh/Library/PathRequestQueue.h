/*
 * Declares a queue that hands out nonzero handles for path requests, advances them by an iteration
 * budget in Update and gives a result out once. Until Init has created the query, Request returns
 * 0 and Update does nothing.
 */
#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"

class dtTiledMesh;
class dtMeshQuery;

// The crowd's path searches, run a budget of iterations per step over eight request slots.
class dtPathRequestQueue
{
public:
    enum { kSlotCount = 8 };

    dtPathRequestQueue();
    ~dtPathRequestQueue();
    dtPathRequestQueue(const dtPathRequestQueue&) = delete;
    dtPathRequestQueue& operator=(const dtPathRequestQueue&) = delete;

    bool Init(int maxPathSize, int maxSearchNodes, const dtTiledMesh* mesh);
    uint32_t Request(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos, const dtAreaFilter* filter);
    void Update(int maxIters);
    dtResult GetRequestStatus(uint32_t handle) const;
    dtResult GetPathResult(uint32_t handle, dtPolyHandle* path, int maxPath, int* npath, uint32_t* stamp);
    void InvalidateRequest(uint32_t handle);
    void SetNextHandleForTesting(uint32_t handle) { m_NextHandle = handle; }

private:
    struct Slot
    {
        uint32_t ref;
        float startPos[3];
        float endPos[3];
        dtPolyHandle startRef;
        dtPolyHandle endRef;
        dtPolyHandle* path;
        int npath;
        // 0 while the request waits for its turn; afterwards what the search returned last.
        dtResult status;
        int keepAlive;
        // Mesh change counter at the search's start, or 0 once invalidated, for a caller to
        // compare with the current counter.
        uint32_t stamp;
        dtAreaFilter filter;
    };
    void Release();
    Slot* FindSlot(uint32_t handle);
    const Slot* FindSlot(uint32_t handle) const;

    Slot m_Slots[kSlotCount];
    uint32_t m_NextHandle;
    int m_MaxPathSize;
    uint32_t m_QueueHead;
    dtMeshQuery* m_Query;
    const dtTiledMesh* m_Mesh;
};
