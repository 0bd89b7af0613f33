/*
 * Stores rectangles in a hashed grid and lists the ids whose cells overlap a query. AddItem puts
 * one pool item into each cell a rectangle touches, while the pool lasts, and links it at the head
 * of that cell's bucket; QueryItems walks the buckets of the queried cells. Clear empties the grid
 * for the next round by resetting the buckets and the pool head, without freeing memory.
 */
#include "Runtime/NavMesh/Library/AgentGrid.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include <cstring>

dtAgentGrid::~dtAgentGrid()
{
    Release();
}

void dtAgentGrid::Release()
{
    dtFree(m_Pool);
    dtFree(m_Buckets);
    m_Pool = nullptr;
    m_Buckets = nullptr;
    m_PoolSize = 0;
    m_BucketsSize = 0;
}

bool dtAgentGrid::Init(int poolSize)
{
    Release();
    // Items link each other through 16-bit indexes.
    if (poolSize < 1 || poolSize > 0x7FFF)
        return false;
    // A power of two lets Bucket reduce the hash with a mask; a pool of 5 gets 8 buckets, masked
    // with 7.
    m_BucketsSize = int(dtNextPowerOfTwo(unsigned(poolSize)));
    m_PoolSize = poolSize;
    m_Buckets = dtAllocateArray<uint16_t>(size_t(m_BucketsSize));
    m_Pool = dtAllocateArray<Item>(size_t(m_PoolSize));
    if (m_Buckets == nullptr || m_Pool == nullptr)
    {
        Release();
        return false;
    }
    Clear(1.0f, 1.0f);
    m_InvCellSizeX = m_InvCellSizeY = 1.0f;
    return true;
}

void dtAgentGrid::Clear(float cellSizeX, float cellSizeY)
{
    // Bytes of 0xFF give 0xFFFF in each bucket, the end mark of a chain, which no pool index can
    // reach.
    if (m_Buckets != nullptr)
        std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketsSize));
    m_PoolHead = 0;
    // The bounds start inverted and beyond the cell range, so the first item replaces them and a
    // query on an empty grid visits no cell.
    m_Bounds[0] = 0xFFFF;
    m_Bounds[1] = 0xFFFF;
    m_Bounds[2] = -0xFFFF;
    m_Bounds[3] = -0xFFFF;
    m_InvCellSizeX = 1.0f / cellSizeX;
    m_InvCellSizeY = 1.0f / cellSizeY;
}

uint32_t dtAgentGrid::Bucket(int x, int y) const
{
    return ((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) & uint32_t(m_BucketsSize - 1);
}

int dtAgentGrid::Cell(float v, float inverseSize) const
{
    // Cells are 16 bits wide in the items; far coordinates share the outermost cells.
    const float cell = std::floor(v * inverseSize);
    // NaN is not equal to itself and goes to cell 0, because converting it to int would be
    // undefined.
    return cell == cell ? int(dtClamp(cell, -32767.0f, 32767.0f)) : 0;
}

void dtAgentGrid::AddItem(uint16_t id, float minx, float miny, float maxx, float maxy)
{
    if (m_Pool == nullptr)
        return;
    const int iminx = Cell(minx, m_InvCellSizeX);
    const int iminy = Cell(miny, m_InvCellSizeY);
    const int imaxx = Cell(maxx, m_InvCellSizeX);
    const int imaxy = Cell(maxy, m_InvCellSizeY);
    m_Bounds[0] = dtMin(m_Bounds[0], iminx);
    m_Bounds[1] = dtMin(m_Bounds[1], iminy);
    m_Bounds[2] = dtMax(m_Bounds[2], imaxx);
    m_Bounds[3] = dtMax(m_Bounds[3], imaxy);
    for (int y = iminy; y <= imaxy; ++y)
        for (int x = iminx; x <= imaxx; ++x)
        {
            // A full pool ends the insertion midway, so an item can be registered in just some of
            // its cells.
            if (m_PoolHead >= m_PoolSize)
                return;
            const uint32_t bucket = Bucket(x, y);
            const int index = m_PoolHead++;
            Item& item = m_Pool[index];
            item.id = int16_t(id);
            item.x = int16_t(x);
            item.y = int16_t(y);
            item.next = int16_t(m_Buckets[bucket]);
            m_Buckets[bucket] = uint16_t(index);
        }
}

int dtAgentGrid::QueryItems(float minx, float miny, float maxx, float maxy, uint16_t* ids, int maxIds) const
{
    if (m_Pool == nullptr)
        return 0;
    // Clamping to the used cells keeps a huge query from scanning the empty space around them.
    const int iminx = dtMax(Cell(minx, m_InvCellSizeX), m_Bounds[0]);
    const int iminy = dtMax(Cell(miny, m_InvCellSizeY), m_Bounds[1]);
    const int imaxx = dtMin(Cell(maxx, m_InvCellSizeX), m_Bounds[2]);
    const int imaxy = dtMin(Cell(maxy, m_InvCellSizeY), m_Bounds[3]);
    int count = 0;
    for (int y = iminy; y <= imaxy; ++y)
        for (int x = iminx; x <= imaxx; ++x)
        {
            for (uint16_t index = m_Buckets[Bucket(x, y)]; index != 0xFFFF; index = uint16_t(m_Pool[index].next))
            {
                const Item& item = m_Pool[index];
                // Different cells can hash to one bucket, so the cell stored in the item decides.
                if (item.x != x || item.y != y)
                    continue;
                bool seen = false;
                for (int k = 0; k < count && !seen; ++k)
                    seen = ids[k] == uint16_t(item.id);
                if (seen)
                    continue;
                ids[count++] = uint16_t(item.id);
                // The limit is tested after the write, so maxIds must be at least 1.
                if (count >= maxIds)
                    return count;
            }
        }
    return count;
}
