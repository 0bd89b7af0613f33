/*
 * Declares a crowd that moves agents over a tiled navigation mesh while they avoid one another and
 * a set of cylinders. Callers add agents and obstacles, address them by slot index, ask for
 * targets, and then call Update with a time step. A target request waits in a list of move
 * requests until a step takes it up, so the agent's corridor follows the new path only after a
 * later Update. Members, filters and link traversals are parallel arrays, so one slot index finds
 * an agent's data in all three.
 */
#pragma once

#include "Runtime/NavMesh/Library/AgentCorridor.h"
#include "Runtime/NavMesh/Library/AvoidanceSampler.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include "Runtime/NavMesh/Library/NearbyWalls.h"
#include "Runtime/NavMesh/Library/PathRequestQueue.h"

class dtAgentGrid;
class dtMeshQuery;
class dtTiledMesh;

// Each flag has its own bit, so updateFlags can hold a mix: obstacle avoidance (0x02) with auto
// braking (0x40) is stored as 0x42.
enum : uint8_t
{
    MEMBER_ANTICIPATE_TURNS = 0x01,
    MEMBER_OBSTACLE_AVOIDANCE = 0x02,
    MEMBER_SEPARATION = 0x04,
    MEMBER_OPTIMIZE_VISIBILITY = 0x08,
    MEMBER_OPTIMIZE_TOPOLOGY = 0x10,
    MEMBER_AUTO_TRAVERSE_LINKS = 0x20,
    MEMBER_AUTO_BRAKING = 0x40,
};

// These are plain values and not bits, so compare them with == and do not combine them; a state of
// 3 does not mean walking and off-mesh at once.
enum : uint8_t
{
    MEMBER_STATE_IDLE = 0,
    MEMBER_STATE_WALKING = 1,
    MEMBER_STATE_OFFMESH = 2,
    MEMBER_STATE_WAITING_FOR_LINK = 3,
};

// Failed is zero, so a zero-filled request reads as failed and not as one ready to serve.
enum : uint8_t
{
    MOVE_REQUEST_FAILED = 0,
    MOVE_REQUEST_VALID = 1,
    MOVE_REQUEST_REQUESTING = 2,
    MOVE_REQUEST_WAITING = 3,
    MOVE_REQUEST_ADJUST = 4,
};

struct dtCrowdMemberParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    int32_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceType;
    uint32_t walkableMask;
};

struct dtCrowdNeighbour
{
    int32_t id;
    float key;
};

struct dtCrowdMember
{
    // These are the lengths of the fixed arrays below, so neighbourCount must stay within 0..8 and
    // cornerCount within 0..4.
    enum { kMaxNeighbours = 8, kMaxCorners = 4 };
    dtAgentCorridor corridor;
    dtNearbyWalls walls;
    dtCrowdMemberParams params;
    dtCrowdNeighbour neighbours[kMaxNeighbours];
    int32_t neighbourCount;
    dtPolyHandle cornerPolygons[kMaxCorners];
    // Three floats per corner: corner i starts at i * 3, so corner 2 is floats 6 to 8, while its
    // handle and kind are at index 2 of the sibling arrays.
    float cornerPoints[kMaxCorners * 3];
    uint8_t cornerKinds[kMaxCorners];
    int32_t cornerCount;
    float position[3];
    float displacement[3];
    float desiredVelocity[3];
    float velocity[3];
    float chosenVelocity[3];
    float measuredVelocity[3];
    float topologyTimer;
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t stopped;
    uint8_t arriving;
    uint8_t requestPending;
};

struct dtLinkTraversal
{
    float linkEntryPosition[3];
    float startPos[3];
    float endPos[3];
    dtPolyHandle linkHandle;
    float t;
    float tmax;
};

struct dtMoveRequest
{
    enum { kMaxPendingPath = 32 };
    uint8_t state;
    int32_t agentIndex;
    dtPolyHandle targetHandle;
    float targetPosition[3];
    uint32_t queueHandle;
    dtPolyHandle adjustHandle;
    float adjustPosition[3];
    dtPolyHandle pendingPath[kMaxPendingPath];
    int32_t pendingPathCount;
};

struct dtCrowdObstacle
{
    float pos[3];
    float velocity[3];
    float radius;
    float height;
};

// The logging and timing context a caller may hand to the crowd step.
class dtContext
{
public:
    virtual ~dtContext() {}
    virtual void Unused0(int) {}
    virtual void Unused1(int) {}
    virtual void Unused2(int) {}
    virtual void StartTimer(int label) = 0;
    virtual void StopTimer(int label) = 0;
    virtual int32_t AccumulatedTime(int label) = 0;

    // Both switches start off, so a step makes no timer calls on a context until its owner sets
    // timingEnabled.
    uint8_t loggingEnabled = 0;
    uint8_t timingEnabled = 0;
};

struct dtCrowdDebugInfo
{
    int32_t agentIndex;
    dtAvoidanceSampleLog* sampleLog;
};

// The agents walking together on one tiled mesh, and the cylinders they avoid.
class dtAgentCrowd
{
public:
    enum { kAvoidancePresets = 8, kMaxPath = 256, kMaxGatheredIds = 64 };

    dtAgentCrowd();
    ~dtAgentCrowd();
    // The crowd holds raw pointers to its arrays and helper objects, so a member-by-member copy
    // would leave two crowds sharing them.
    dtAgentCrowd(const dtAgentCrowd&) = delete;
    dtAgentCrowd& operator=(const dtAgentCrowd&) = delete;

    bool Init(int maxAgents, float maxAgentRadius, const dtTiledMesh* mesh, int iterationsPerStep);
    void Purge();
    bool Resize(int newMax);

    int AddAgent(const float* pos, const dtCrowdMemberParams& params);
    void RemoveAgent(int index);
    void SetMemberParams(int index, const dtCrowdMemberParams& params);
    void Replan(int index);
    bool RequestTarget(int index, dtPolyHandle ref, const float* pos);
    bool AdjustTarget(int index, dtPolyHandle ref, const float* pos);
    void ClearTarget(int index);
    void SetAgentPath(int index, const float* startPos, const float* endPos, const dtPolyHandle* path, int npath, bool partial);
    void SetAreaCost(int index, int area, float cost);
    void SetAreaCosts(int index, const float* costs, int n);
    void SetAgentPosition(int index, const float* pos);
    void SetAgentVelocity(int index, const float* velocity);
    void MoveAgentPosition(int index, const float* pos);
    void StopAgent(int index);
    void ResumeAgent(int index);
    void ReleaseOffMeshLink(int index);
    float GetRemainingDistance(int index) const;
    static const float* GetSteeringTarget(const dtCrowdMember& member);

    // This is the number of slots, free ones included: five agents in a crowd that grew from 4 to
    // 8 give 8. A loop up to this count must check the active field of the member it reads.
    int GetAgentCount() const { return m_MaxAgents; }
    // An index outside the slots gives null, but a free slot inside the range still gives a
    // pointer, so a non-null result does not prove that an agent is there.
    const dtCrowdMember* GetAgent(int index) const { return ValidAgent(index) ? &m_Members[index] : nullptr; }
    const dtLinkTraversal* GetLinkTraversal(int index) const { return ValidAgent(index) ? &m_LinkTraversals[index] : nullptr; }
    // The slot is found by subtracting the start of the array, so the argument has to be an
    // element of this crowd's own array; a copied member would give a meaningless index.
    const dtAreaFilter* GetAgentFilter(const dtCrowdMember& member) const { return &m_Filters[&member - m_Members]; }
    int CollectActiveAgents(dtCrowdMember** list, int max) const;
    void SetAvoidancePreset(int i, const dtAvoidanceParams& params);
    const dtAvoidanceParams* GetAvoidancePreset(int i) const;

    int AddObstacle();
    void RemoveObstacle(int index);
    void SetObstaclePosition(int index, const float* pos);
    void SetObstacleVelocity(int index, const float* velocity);
    void SetObstacleSize(int index, const float* size);
    int GetObstacleCapacity() const { return m_ObstacleCapacity; }

    // Nothing happens for a dt of zero or less, or while no agent is active, and move requests
    // then stay in the list. Both pointers may be null.
    void Update(float dt, dtCrowdDebugInfo* debug, dtContext* context);

    const dtMeshQuery* GetQuery() const { return m_Query; }
    int GetVelocitySampleCount() const { return m_VelocitySampleCount; }
    const float* GetQueryExtents() const { return m_QueryExtents; }
    int GetMoveRequestCount() const { return m_MoveRequestCount; }

private:
    bool ValidAgent(int index) const { return index >= 0 && index < m_MaxAgents; }
    // The range is tested before the array is read, so a negative or too large index is rejected
    // without touching m_ObstacleInUse. The lowest bit of the byte marks a slot as taken.
    bool ValidObstacle(int index) const { return index >= 0 && index < m_ObstacleCapacity && (m_ObstacleInUse[index] & 1); }
    dtMoveRequest* FindMoveRequest(int index);
    dtMoveRequest* AppendMoveRequest(int index, uint8_t state);
    bool RecreateGrid();
    void FreeAgentArrays(dtCrowdMember* members, dtMoveRequest* requests, dtAreaFilter* filters, dtLinkTraversal* links, dtCrowdMember** active, int count);
    bool PassesAgentFilter(int index, dtPolyHandle ref) const;
    int SlotOf(const dtCrowdMember* member) const { return int(member - m_Members); }

    // The step.
    void ServeMoveRequests();
    void ServeTopologyResearch(float dt);
    void BuildGrid();
    void GatherNeighbours(int activeIndex);
    void InsertNeighbour(dtCrowdMember& member, int id, float key) const;
    void ValidateCorridor(dtCrowdMember& member);
    float DistanceToPathEnd(const dtCrowdMember& member, float range) const;
    void UpdateWalls(dtCrowdMember& member);
    void FindCornersAndShortcuts(dtCrowdMember& member);
    void StartLinkTraversal(dtCrowdMember& member);
    void Steer(dtCrowdMember& member, float dt);
    void Avoid(int activeIndex, dtCrowdDebugInfo* debug, dtContext* context);
    void Integrate(float dt);
    void ResolveCollisions();
    void TraverseLinksAndReanchor(float dt);
    float PriorityWeight(int own, int other, float equal, float higher) const;
    const float* NeighbourPosition(int id, float& radius, int& priority, const float*& velocity) const;

    int m_MaxAgents;
    int m_IterationsPerStep;
    dtCrowdMember* m_Members;
    dtCrowdMember** m_ActiveList;
    int m_ActiveCount;
    dtLinkTraversal* m_LinkTraversals;
    dtAreaFilter* m_Filters;
    dtPathRequestQueue m_PathQueue;
    dtAvoidanceParams m_AvoidancePresets[kAvoidancePresets];
    dtAvoidanceSampler* m_Sampler;
    dtAgentGrid* m_Grid;
    dtPolyHandle* m_PathResult;
    int m_ObstacleCapacity;
    int m_ObstacleCount;
    uint8_t* m_ObstacleInUse;
    dtCrowdObstacle* m_Obstacles;
    float m_QueryExtents[3];
    int m_VelocitySampleCount;
    dtMoveRequest* m_MoveRequests;
    int m_MoveRequestCount;
    dtMeshQuery* m_Query;
    const dtTiledMesh* m_Mesh;
};
