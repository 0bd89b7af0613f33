/*
 * Finds the ids near an area without comparing all pairs. Init sets the fixed pool once; each
 * round then needs Clear with the cell sizes, AddItem for the squares, and after that QueryItems.
 */
#pragma once

#include <cstdint>

// A hashed 2-D grid of the agents' and obstacles' bounding squares, rebuilt every crowd step.
class dtAgentGrid
{
public:
    dtAgentGrid() = default;
    ~dtAgentGrid();
    dtAgentGrid(const dtAgentGrid&) = delete;
    dtAgentGrid& operator=(const dtAgentGrid&) = delete;

    bool Init(int poolSize);
    void Clear(float cellSizeX, float cellSizeY);
    void AddItem(uint16_t id, float minx, float miny, float maxx, float maxy);
    int QueryItems(float minx, float miny, float maxx, float maxy, uint16_t* ids, int maxIds) const;
    int GetItemCount() const { return m_PoolHead; }

private:
    struct Item
    {
        int16_t id;
        // Pool index of the next item in the same bucket; the end mark 0xFFFF is held here as -1.
        int16_t next;
        int16_t x;
        int16_t y;
    };
    void Release();
    uint32_t Bucket(int x, int y) const;
    int Cell(float v, float inverseSize) const;

    float m_InvCellSizeX = 1.0f;
    float m_InvCellSizeY = 1.0f;
    Item* m_Pool = nullptr;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketsSize = 0;
    int m_Bounds[4] = {};
};
