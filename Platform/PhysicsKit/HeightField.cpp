/*
 * Keeps two copies of the height samples, one row by row for lookups and one transposed for
 * Bullet, whose collision shapes read the second in place. Loading or editing samples refreshes
 * both copies and the height range, then rebuilds the shapes over the field, since these depend on
 * the buffer and on the range. Holes are not cut from the data: a filter drops their triangles
 * while Bullet walks the field. A field released while shapes still use it is parked until the
 * final cleanup.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <cstring>

namespace PhysicsKit
{
    void RebuildShape(ShapeImpl& shape);

    // Copies the samples but does not touch the shapes over the field. Resizing can move
    // bulletHeights, which those shapes point into, so a reload must be followed by RebuildUsers
    // before Bullet uses them again. The descriptor must already have passed isValid.
    bool HeightFieldImpl::Load(const HeightFieldDesc& desc)
    {
        rows = desc.nbRows;
        columns = desc.nbColumns;
        samples.resize(int(rows * columns));
        bulletHeights.resize(int(rows * columns));
        const uint8_t* source = static_cast<const uint8_t*>(desc.samples);
        for (uint32_t i = 0; i < rows * columns; ++i)
            memcpy(&samples[int(i)], source + size_t(i) * desc.sampleStride, sizeof(HeightFieldSample));
        // Bullet's first grid direction runs fastest in memory and is the kit's row, so this copy
        // is stored column by column. With 3 rows and 4 columns, sample (1, 2) is at 1 x 4 + 2 = 6
        // in samples and at 2 x 3 + 1 = 7 here.
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                bulletHeights[int(c * rows + r)] = samples[int(r * columns + c)].height;
        verticalExtent = desc.verticalExtent;
        thickness = desc.thickness;
        convexEdgeThreshold = desc.convexEdgeThreshold;
        flags = desc.flags;
        RefreshRange();
        return true;
    }

    void HeightFieldImpl::RefreshRange()
    {
        minHeight = 32767;
        maxHeight = -32768;
        for (int i = 0; i < bulletHeights.size(); ++i)
        {
            minHeight = btMin(minHeight, bulletHeights[i]);
            maxHeight = btMax(maxHeight, bulletHeights[i]);
        }
    }

    // Needed after any change of samples: a moved buffer leaves a shape's pointer stale, and a new
    // range shifts the centre worked out in BuildHeightFieldShape.
    void HeightFieldImpl::RebuildUsers()
    {
        for (int i = 0; i < users.size(); ++i)
            RebuildShape(*users[i]);
    }

#define HEIGHTFIELD_LIVE(result)                                  \
    if (m_Impl == nullptr)                                        \
    {                                                             \
        KIT_ERROR("%s: the height field was released", __func__); \
        return result;                                            \
    }

    bool HeightField::loadFromDesc(const HeightFieldDesc& desc)
    {
        HEIGHTFIELD_LIVE(false);
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("loadFromDesc: invalid height-field descriptor");
            return false;
        }
        m_Impl->Load(desc);
        m_Impl->RebuildUsers();
        return true;
    }

    bool HeightField::modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows, uint32_t nbColumns,
        const void* samples, uint32_t sourceRowStride)
    {
        HEIGHTFIELD_LIVE(false);
        HeightFieldImpl& h = *m_Impl;
        // The sums are widened to 64 bits because in 32 bits a start row of 4294967295 plus 2 rows
        // would wrap to 1 and pass. The stride may be longer than a packed row but not shorter.
        if (samples == nullptr || uint64_t(startRow) + nbRows > h.rows || uint64_t(startColumn) + nbColumns > h.columns ||
            sourceRowStride < nbColumns * sizeof(HeightFieldSample))
        {
            KIT_BAD_PARAM("modifySamples: the rectangle lies outside the height field");
            return false;
        }
        const uint8_t* source = static_cast<const uint8_t*>(samples);
        for (uint32_t r = 0; r < nbRows; ++r)
            for (uint32_t c = 0; c < nbColumns; ++c)
            {
                const uint32_t row = startRow + r, column = startColumn + c;
                HeightFieldSample& sample = h.samples[int(row * h.columns + column)];
                memcpy(&sample, source + size_t(r) * sourceRowStride + c * sizeof(HeightFieldSample), sizeof(sample));
                h.bulletHeights[int(column * h.rows + row)] = sample.height;
            }
        // The whole field is scanned again, because overwriting the highest or lowest sample can
        // narrow the range as well as widen it.
        h.RefreshRange();
        h.RebuildUsers();
        return true;
    }

    uint32_t HeightField::getNbRows() const
    {
        HEIGHTFIELD_LIVE(0);
        return m_Impl->rows;
    }

    uint32_t HeightField::getNbColumns() const
    {
        HEIGHTFIELD_LIVE(0);
        return m_Impl->columns;
    }

    HeightFieldSample HeightField::getSample(uint32_t row, uint32_t column) const
    {
        HEIGHTFIELD_LIVE(HeightFieldSample());
        if (row >= m_Impl->rows || column >= m_Impl->columns)
        {
            KIT_BAD_PARAM("getSample: (%u, %u) lies outside the height field", row, column);
            return HeightFieldSample();
        }
        return m_Impl->samples[int(row * m_Impl->columns + column)];
    }

    float HeightField::getConvexEdgeThreshold() const
    {
        HEIGHTFIELD_LIVE(0);
        return m_Impl->convexEdgeThreshold;
    }

    uint32_t HeightField::getReferenceCount() const
    {
        HEIGHTFIELD_LIVE(0);
        return uint32_t(m_Impl->users.size());
    }

    HeightField* PhysicsSDK::createHeightField(const HeightFieldDesc& desc)
    {
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("createHeightField: invalid height-field descriptor");
            return nullptr;
        }
        HeightField* field = KitNew<HeightField>();
        field->m_Impl = KitNew<HeightFieldImpl>();
        field->m_Impl->owner = field;
        field->m_Impl->Load(desc);
        m_Impl->heightFields.push_back(field);
        return field;
    }

    // Returns false in two different cases: a field that is not listed is left alone, while one
    // still in use leaves the list and lives on as an orphan. After the second case another call
    // reports it as unknown.
    bool PhysicsSDK::releaseHeightField(HeightField& heightField)
    {
        const int index = m_Impl->heightFields.findLinearSearch(&heightField);
        if (index == m_Impl->heightFields.size())
        {
            KIT_ERROR("releaseHeightField: not a height field of this SDK");
            return false;
        }
        m_Impl->heightFields.removeAtIndex(index);
        if (heightField.m_Impl->users.size() > 0)
        {
            KIT_ERROR("releaseHeightField: %d shapes still use the height field", heightField.m_Impl->users.size());
            m_Impl->orphanedHeightFields.push_back(&heightField);
            return false;
        }
        KitDelete(heightField.m_Impl);
        KitDelete(&heightField);
        return true;
    }

    uint32_t PhysicsSDK::getNbHeightFields() const
    {
        return uint32_t(m_Impl->heightFields.size());
    }

    // Frees listed and orphaned fields alike without looking at their users, so no shape over them
    // may be used afterwards.
    void ReleaseAllHeightFields(SDKImpl& sdk)
    {
        for (btAlignedObjectArray<HeightField*>* list : { &sdk.heightFields, &sdk.orphanedHeightFields })
        {
            for (int i = 0; i < list->size(); ++i)
            {
                KitDelete((*list)[i]->impl());
                KitDelete((*list)[i]);
            }
            list->clear();
        }
    }

    // Shapes.

    HeightField& HeightFieldShape::getHeightField() const { return *m_Impl->heightField; }
    // One vector holds the three scales: x the spacing of rows, y the height of a sample unit, z
    // the spacing of columns.
    float HeightFieldShape::getHeightScale() const { return m_Impl->dimensions.y; }
    float HeightFieldShape::getRowScale() const { return m_Impl->dimensions.x; }
    float HeightFieldShape::getColumnScale() const { return m_Impl->dimensions.z; }
    uint16_t HeightFieldShape::getMaterialIndexHighBits() const { return m_Impl->materialIndexHighBits; }
    uint16_t HeightFieldShape::getHoleMaterial() const { return m_Impl->holeMaterial; }
    uint32_t HeightFieldShape::getMeshFlags() const { return m_Impl->meshFlags; }

    // Works from the samples rather than by a ray, in the shape's own space with the first sample
    // at the origin. height is written only on success, and holes are not considered: a point over
    // one still gets a height.
    bool HeightFieldShape::getHeightAtShapePoint(float x, float z, float& height) const
    {
        if (m_Impl == nullptr || m_Impl->heightField == nullptr)
            return false;
        const HeightFieldImpl& h = *m_Impl->heightField->impl();
        const float fr = x / m_Impl->dimensions.x, fc = z / m_Impl->dimensions.z;
        // Written as a negated test so that NaN, which fails every comparison, is refused as well.
        if (!(fr >= 0 && fc >= 0 && fr <= float(h.rows - 1) && fc <= float(h.columns - 1)))
            return false;
        // A point on the far edge belongs to the last cell: with 3 rows, fr = 2 gives r = 1 and tr
        // = 1, so row 3 is not read.
        const uint32_t r = btMin(uint32_t(fr), h.rows - 2), c = btMin(uint32_t(fc), h.columns - 2);
        const float tr = fr - float(r), tc = fc - float(c);
        auto H = [&](uint32_t row, uint32_t column) { return float(h.samples[int(row * h.columns + column)].height); };
        // The cell's diagonal from (r, c) to (r + 1, c + 1).
        const float value = tr > tc ? H(r, c) + tr * (H(r + 1, c) - H(r, c)) + tc * (H(r + 1, c + 1) - H(r + 1, c))
                                    : H(r, c) + tc * (H(r, c + 1) - H(r, c)) + tr * (H(r + 1, c + 1) - H(r, c + 1));
        // For example tr = 0.75 and tc = 0.25 with heights 0 at (r, c), 10 at (r + 1, c) and 30 at
        // (r + 1, c + 1) give 0.75 x 10 + 0.25 x 20 = 12.5 before scaling.
        height = value * m_Impl->dimensions.y;
        return true;
    }

    // The shape supplies the bits above the sample's seven: high bits 2 and a sample byte of 0x85
    // give 2 x 128 + 5 = 261, the byte's top bit being masked off.
    uint16_t TriangleMaterial(const ShapeImpl& s, uint32_t row, uint32_t column, int triangle)
    {
        const HeightFieldImpl& h = *s.heightField->impl();
        if (row >= h.rows || column >= h.columns)
            return 0;
        const HeightFieldSample& sample = h.samples[int(row * h.columns + column)];
        const uint8_t bits = triangle == 0 ? sample.materialIndex0 : sample.materialIndex1;
        return uint16_t((s.materialIndexHighBits << 7) | (bits & 0x7f));
    }

    bool IsHoleTriangle(const ShapeImpl& s, uint32_t row, uint32_t column, int triangle)
    {
        // Material 0 is every sample's default: a hole material of 0 makes no holes.
        return s.holeMaterial != 0 && TriangleMaterial(s, row, column, triangle) == s.holeMaterial;
    }

    namespace
    {
        // Bullet's field without the cells' hole triangles: contacts and the rays that walk its
        // triangles never see them. Bullet names each cell's triangles 2 x row and 2 x row + 1 of
        // the column; the first is (r, c), (r, c + 1), (r + 1, c + 1), the second (r, c), (r + 1, c + 1),
        // (r + 1, c); the samples' second and first material indexes belong to them in that order.
        class HoledHeightfield : public btHeightfieldTerrainShape
        {
        public:
            // The heights go in with a scale of 1 and y up; the real scaling follows through
            // setLocalScaling. Bullet keeps the heights pointer and this class a reference to the
            // owner, so both must outlive the shape.
            HoledHeightfield(const ShapeImpl& owner, int rows, int columns, const short* heights, float minHeight, float maxHeight)
                : btHeightfieldTerrainShape(rows, columns, heights, btScalar(1), minHeight, maxHeight, 1, PHY_SHORT, true),
                  m_Owner(owner)
            {
            }

            void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override
            {
                struct Filter : btTriangleCallback
                {
                    btTriangleCallback* inner;
                    const ShapeImpl* owner;
                    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
                    {
                        // Part 7 with index 2, for example, is row 3, column 2 and the odd
                        // triangle, which takes the sample's first material index.
                        if (!IsHoleTriangle(*owner, uint32_t(partId >> 1), uint32_t(triangleIndex), (partId & 1) == 0 ? 1 : 0))
                            inner->processTriangle(triangle, partId, triangleIndex);
                    }
                } filter;
                filter.inner = callback;
                filter.owner = &m_Owner;
                btHeightfieldTerrainShape::processAllTriangles(&filter, aabbMin, aabbMax);
            }

        private:
            const ShapeImpl& m_Owner;
        };
    }

    // The last row and the last column are left out, as their samples start no cell.
    bool HeightFieldHasHoles(const ShapeImpl& s)
    {
        if (s.heightField == nullptr || s.holeMaterial == 0)
            return false;
        const HeightFieldImpl& h = *s.heightField->impl();
        for (uint32_t r = 0; r + 1 < h.rows; ++r)
            for (uint32_t c = 0; c + 1 < h.columns; ++c)
                if (IsHoleTriangle(s, r, c, 0) || IsHoleTriangle(s, r, c, 1))
                    return true;
        return false;
    }

    // Bullet's field is centred on its grid and height range; the kit's starts at (0, 0, 0). Its
    // flipped quads split each cell from (row, column) to (row + 1, column + 1), the diagonal of
    // the tessellation bit; the kit makes every cell so.
    btCollisionShape* BuildHeightFieldShape(ShapeImpl& s)
    {
        const HeightFieldImpl& h = *s.heightField->impl();
        btHeightfieldTerrainShape* shape = KitNew<HoledHeightfield>(s, int(h.rows), int(h.columns), &h.bulletHeights[0],
            btScalar(h.minHeight), btScalar(h.maxHeight));
        // A height scale of 0 would make Bullet divide by zero when it takes a query box into grid
        // units, hence the tiny floor.
        const btVector3 scaling(s.dimensions.x, btMax(s.dimensions.y, 1e-9f), s.dimensions.z);
        shape->setLocalScaling(scaling);
        // With 5 rows, 3 columns, heights 0 to 100 and scales (2, 0.1, 2), the centre is (2, 50,
        // 1) in grid units and the offset (4, 5, 2).
        const btVector3 centre(float(h.rows - 1) * 0.5f, (float(h.minHeight) + float(h.maxHeight)) * 0.5f, float(h.columns - 1) * 0.5f);
        s.bulletOffset = btTransform(btQuaternion::getIdentity(), centre * scaling);
        s.fieldHasHoles = HeightFieldHasHoles(s);
        return shape;
    }
}
