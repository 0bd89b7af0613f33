#pragma once

#include "Platform/PhysicsKit/Descriptors.h"

namespace PhysicsKit
{
    struct HeightFieldImpl;

    // A grid of height samples owned by the SDK and shared by the height-field shapes over it.
    // The kit keeps its own copy of the samples: the caller's buffer may go right after a call.
    class HeightField
    {
    public:
        // Replaces every sample (and the size); the shapes over it follow.
        bool loadFromDesc(const HeightFieldDesc& desc);
        // Overwrites a rectangle of nbRows x nbColumns samples from (startRow, startColumn);
        // source row r starts at samples + r x sourceRowStride. A rectangle outside the grid is
        // refused and nothing changes.
        bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows, uint32_t nbColumns,
            const void* samples, uint32_t sourceRowStride);

        uint32_t getNbRows() const;
        uint32_t getNbColumns() const;
        HeightFieldSample getSample(uint32_t row, uint32_t column) const;
        float getConvexEdgeThreshold() const;
        // Shapes currently over it.
        uint32_t getReferenceCount() const;

        HeightFieldImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        HeightField() = default;
        ~HeightField() = default;
        HeightFieldImpl* m_Impl = nullptr;
    };
}
