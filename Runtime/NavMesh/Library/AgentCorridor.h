/*
 * Declares the path state of one agent: two points, a polygon list of fixed capacity, two flags
 * and a copy of the mesh change counter. Init allocates the list and Release frees it, while the
 * methods between them edit it in place and never grow it past that capacity.
 */
#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"

class dtTiledMesh;
class dtMeshQuery;

enum : uint8_t
{
    // Separate bits: a partial path can be valid at the same time.
    NAV_CORRIDOR_VALID = 1,
    NAV_CORRIDOR_PARTIAL = 2,
};

// An agent's position, target and the polygons between them, kept consistent as the agent moves.
class dtAgentCorridor
{
public:
    dtAgentCorridor() = default;
    ~dtAgentCorridor() { Release(); }
    // The corridor owns its path array and frees it on destruction, so a member-wise copy would
    // free the same array twice.
    dtAgentCorridor(const dtAgentCorridor&) = delete;
    dtAgentCorridor& operator=(const dtAgentCorridor&) = delete;

    bool Init(const dtTiledMesh* mesh, int maxPath);
    void Release();
    void Reset(dtPolyHandle ref, const float* pos);
    void AssignCorridor(const float* target, const dtPolyHandle* path, int npath, bool partial);
    void SnapToTarget();
    void SetValid(bool on);
    void SetStamp(bool reset);

    int NextCorners(float* cornerPoints, uint8_t* cornerKinds, dtPolyHandle* cornerPolygons, int maxCorners, const dtMeshQuery* query) const;
    void ShortcutCorridor(const float* next, float range, const dtMeshQuery* query, const dtAreaFilter* filter);
    bool ResearchCorridorStart(dtMeshQuery* query, const dtAreaFilter* filter);
    bool EnterOffMeshLink(dtPolyHandle linkHandle, const dtMeshQuery* query, float* startPos, float* endPos);
    void MoveStartPosition(const float* position, const dtMeshQuery* query, const dtAreaFilter* filter);
    void MoveEndPosition(const float* position, const dtMeshQuery* query, const dtAreaFilter* filter);

    // The merges work on bare arrays and return the new length. path needs room for maxPath
    // entries, not just npath.
    static int MergeMovedStart(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited);
    static int MergeMovedEnd(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited);
    static int MergeShortcutStart(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited);

    const float* GetPos() const { return m_Pos; }
    void SetPos(const float* pos);
    const float* GetTarget() const { return m_Target; }
    const dtPolyHandle* GetPath() const { return m_Path; }
    int GetPathCount() const { return m_NPath; }
    int GetMaxPath() const { return m_MaxPath; }
    // 0 stands for no polygon when the path is empty.
    dtPolyHandle GetFirstPoly() const { return m_NPath > 0 ? m_Path[0] : 0; }
    dtPolyHandle GetLastPoly() const { return m_NPath > 0 ? m_Path[m_NPath - 1] : 0; }
    bool IsValid() const { return (m_Flags & NAV_CORRIDOR_VALID) != 0; }
    bool IsPartial() const { return (m_Flags & NAV_CORRIDOR_PARTIAL) != 0; }
    uint32_t GetStamp() const { return m_Stamp; }
    void SetStampValue(uint32_t stamp) { m_Stamp = stamp; }

private:
    float m_Pos[3] = {};
    float m_Target[3] = {};
    const dtTiledMesh* m_Mesh = nullptr;
    dtPolyHandle* m_Path = nullptr;
    int m_NPath = 0;
    int m_MaxPath = 0;
    uint8_t m_Flags = 0;
    // Differs from the mesh's counter once the mesh has changed since the last Reset or
    // SetStamp(false). SetStamp(true) stores 0 to mark the path for replanning.
    uint32_t m_Stamp = 0;
};
