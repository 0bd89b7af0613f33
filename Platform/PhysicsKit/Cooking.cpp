/*
 * Cooks mesh descriptions into a hashed binary stream and reads such streams back into vertex and
 * index arrays. The cooking functions validate the description, copy its strided input into tight
 * arrays while checking each value, and write the stream as the last step, so a refused
 * description leaves the stream untouched. Triangle, convex and cloth meshes share one layout and
 * differ in their magic word, and one common reader serves them all. Writer and reader must agree
 * on word order, hash start and version.
 */
#include "Platform/PhysicsKit/Cooking.h"

#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/Stream.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <cstring>

// The cooked stream, little-endian 32-bit words:
//   magic ("KTRI", "KCVX" or "KCLO"), version, vertex count, triangle count, flags (0, or the
//   cloth mesh flags),
//   vertices (three floats each), triangles (three indices each),
//   FNV-1a hash of the vertex and triangle bytes, end mark ("KEND").
// Triangles are stored with the winding the mesh uses (flipping is done while cooking).
namespace PhysicsKit
{
    namespace
    {
        // The lowest byte is stored first, so 0x4952544B appears in the stream as the bytes 4B 54
        // 52 49, which spell the name.
        const uint32_t kTriangleMagic = 0x4952544Bu; // "KTRI"
        const uint32_t kConvexMagic = 0x5856434Bu;   // "KCVX"
        const uint32_t kClothMagic = 0x4F4C434Bu;    // "KCLO"
        const uint32_t kEndMagic = 0x444E454Bu;      // "KEND"
        const uint32_t kStreamVersion = 1;

        // Takes the running hash, so hashing the vertices and then the triangles gives the same
        // result as one pass over both blocks joined. The multiplication wraps at 32 bits by
        // design of FNV.
        uint32_t Hash(uint32_t hash, const void* data, size_t size)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ bytes[i]) * 16777619u;
            return hash;
        }

        bool Finite(const Vec3& v)
        {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        }

        // The copy through memcpy allows points at any alignment, interleaved with other data.
        // With a stride of 16, point 2 is read from byte 32.
        Vec3 Point(const void* points, uint32_t stride, uint32_t index)
        {
            Vec3 v;
            memcpy(&v, static_cast<const uint8_t*>(points) + size_t(index) * stride, sizeof(v));
            return v;
        }

        // The stride steps between triangles, while the corners of one triangle lie tightly
        // packed. For 16-bit indices with a stride of 6, corner 1 of triangle 3 is at byte 3 * 6 +
        // 1 * 2 = 20.
        uint32_t Index(const void* triangles, uint32_t stride, bool sixteenBit, uint32_t triangle, int corner)
        {
            const uint8_t* at = static_cast<const uint8_t*>(triangles) + size_t(triangle) * stride;
            if (sixteenBit)
            {
                uint16_t value;
                memcpy(&value, at + corner * 2, 2);
                return value;
            }
            uint32_t value;
            memcpy(&value, at + corner * 4, 4);
            return value;
        }

        // A stride of 0 fails too, so tightly packed input must still give its real element size.
        bool StrideFits(uint32_t stride, uint32_t elementSize) { return stride >= elementSize; }

        // Expects triangles to hold whole triples. The result is true in every case, as storing
        // reports nothing back here.
        bool WriteStream(Stream& stream, uint32_t magic, const btAlignedObjectArray<Vec3>& vertices,
            const btAlignedObjectArray<uint32_t>& triangles, uint32_t flags)
        {
            const uint32_t vertexCount = uint32_t(vertices.size());
            const uint32_t triangleCount = uint32_t(triangles.size() / 3);
            stream.storeDword(magic).storeDword(kStreamVersion).storeDword(vertexCount).storeDword(triangleCount).storeDword(flags);
            // The FNV-1a starting value; ReadStream begins with the same one, and changing either
            // makes every stream fail its hash.
            uint32_t hash = 2166136261u;
            // An empty array has no first element to point at, so its block is skipped; the hash
            // then stays as it was, just as in the reader.
            if (vertexCount != 0)
            {
                stream.storeBuffer(&vertices[0], vertexCount * uint32_t(sizeof(Vec3)));
                hash = Hash(hash, &vertices[0], vertexCount * sizeof(Vec3));
            }
            if (triangleCount != 0)
            {
                stream.storeBuffer(&triangles[0], triangleCount * 3 * uint32_t(sizeof(uint32_t)));
                hash = Hash(hash, &triangles[0], triangleCount * 3 * sizeof(uint32_t));
            }
            stream.storeDword(hash).storeDword(kEndMagic);
            return true;
        }

        // The triangles of a description, flipped when asked; false for an index past the points.
        bool CopyTriangles(uint32_t count, const void* triangles, uint32_t stride, uint32_t flags, uint32_t vertexCount,
            btAlignedObjectArray<uint32_t>& out)
        {
            const bool sixteenBit = (flags & kMesh16BitIndices) != 0;
            const bool flip = (flags & kMeshFlipNormals) != 0;
            // The callers' isValid has capped the count, so three times it fits an int: at most 3
            // * 4194304 = 12582912.
            out.resize(int(count * 3));
            for (uint32_t t = 0; t < count; ++t)
            {
                uint32_t corners[3];
                for (int c = 0; c < 3; ++c)
                {
                    corners[c] = Index(triangles, stride, sixteenBit, t, c);
                    // Indices are unsigned, so this one comparison covers the whole range. On
                    // failure the output is left partly filled and the callers drop it.
                    if (corners[c] >= vertexCount)
                        return false;
                }
                out[int(3 * t)] = corners[0];
                // Swapping the last two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1).
                out[int(3 * t + 1)] = flip ? corners[2] : corners[1];
                out[int(3 * t + 2)] = flip ? corners[1] : corners[2];
            }
            return true;
        }

        // Stops at the first point with a NaN or infinite coordinate; isValid looks at counts and
        // pointers but not at the point values.
        bool CopyPoints(uint32_t count, const void* points, uint32_t stride, btAlignedObjectArray<Vec3>& out)
        {
            out.resize(int(count));
            for (uint32_t i = 0; i < count; ++i)
            {
                out[int(i)] = Point(points, stride, i);
                if (!Finite(out[int(i)]))
                    return false;
            }
            return true;
        }

        // Fan triangles of every face of the hull, counter-clockwise seen from outside.
        void HullTriangles(const btConvexHullComputer& hull, btAlignedObjectArray<uint32_t>& out)
        {
            for (int f = 0; f < hull.faces.size(); ++f)
            {
                // A face is stored as the index of one of its edges; the others are reached by
                // walking around it.
                const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
                const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
                const int anchor = first->getSourceVertex();
                // Starts at the second edge and stops at the one that returns to the anchor. A
                // face a, b, c, d gives (a, b, c) and (a, c, d); a face of n corners gives n - 2
                // triangles.
                while (edge->getTargetVertex() != anchor)
                {
                    out.push_back(uint32_t(anchor));
                    out.push_back(uint32_t(edge->getSourceVertex()));
                    out.push_back(uint32_t(edge->getTargetVertex()));
                    edge = edge->getNextEdgeOfFace();
                }
            }
        }
    }

    // Declared ahead because the readers for each mesh kind stand before its definition.
    bool ReadStream(const Stream& stream, uint32_t magic, btAlignedObjectArray<Vec3>& vertices,
        btAlignedObjectArray<uint32_t>& triangles, uint32_t& flags);

    // Checks counts, pointers and strides without reading the arrays; CookConvexMesh checks their
    // contents while copying.
    bool ConvexMeshDesc::isValid() const
    {
        if (numVertices < 3 || numVertices > kMaxCookedVertices || points == nullptr || !StrideFits(pointStrideBytes, 12))
            return false;
        // The triangle fields are ignored in this case and may be null or zero.
        if ((flags & kConvexComputeHull) != 0)
            return true;
        // Without hull computation the triangles describe the hull.
        const uint32_t indexSize = (flags & kConvex16BitIndices) != 0 ? 2 : 4;
        return numTriangles != 0 && numTriangles <= kMaxCookedTriangles && triangles != nullptr &&
            StrideFits(triangleStrideBytes, 3 * indexSize);
    }

    bool TriangleMeshDesc::isValid() const
    {
        if (numVertices == 0 || numVertices > kMaxCookedVertices || points == nullptr || !StrideFits(pointStrideBytes, 12))
            return false;
        // Height fields are not cooked here, so only the value 255 is accepted.
        if (heightFieldVerticalAxis != 255 || !std::isfinite(convexEdgeThreshold))
            return false;
        // The smallest triangle stride is therefore 6 bytes for 16-bit indices and 12 for 32-bit
        // ones.
        const uint32_t indexSize = (flags & kMesh16BitIndices) != 0 ? 2 : 4;
        return numTriangles != 0 && numTriangles <= kMaxCookedTriangles && triangles != nullptr &&
            StrideFits(triangleStrideBytes, 3 * indexSize);
    }

    bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
    {
        if (!desc.isValid())
            return false;
        btAlignedObjectArray<Vec3> vertices;
        btAlignedObjectArray<uint32_t> triangles;
        if (!CopyPoints(desc.numVertices, desc.points, desc.pointStrideBytes, vertices) ||
            !CopyTriangles(desc.numTriangles, desc.triangles, desc.triangleStrideBytes, desc.flags, desc.numVertices, triangles))
            return false;
        // The flip flag is already applied to the indices and the indices are widened to 32 bits,
        // so no flags need storing.
        return WriteStream(stream, kTriangleMagic, vertices, triangles, 0);
    }

    bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
    {
        if (!desc.isValid())
            return false;
        btAlignedObjectArray<Vec3> points;
        if (!CopyPoints(desc.numVertices, desc.points, desc.pointStrideBytes, points))
            return false;
        btAlignedObjectArray<Vec3> vertices;
        btAlignedObjectArray<uint32_t> triangles;
        if ((desc.flags & kConvexComputeHull) != 0)
        {
            btConvexHullComputer hull;
            // The two zeros ask for no shrinking, so the hull passes through the outermost points.
            hull.compute(&points[0].x, int(sizeof(Vec3)), points.size(), 0, 0);
            // Too few corners or no face means the points span no usable hull.
            if (hull.vertices.size() < 3 || hull.faces.size() == 0)
                return false;
            // The hull has its own vertex list, and the triangles made below index that list
            // rather than the input points.
            for (int i = 0; i < hull.vertices.size(); ++i)
                vertices.push_back(FromBt(hull.vertices[i]));
            HullTriangles(hull, triangles);
            if ((desc.flags & kConvexFlipNormals) != 0)
                for (int t = 0; t + 2 < triangles.size(); t += 3)
                    btSwap(triangles[t + 1], triangles[t + 2]);
        }
        else
        {
            // Points are kept as given, including ones no triangle uses, so the indices stay
            // right.
            vertices = points;
            // The convex flags can be passed straight on because flip (1) and 16-bit indices (2)
            // have the same values in both enumerations. Changing one enumeration means changing
            // the other.
            if (!CopyTriangles(desc.numTriangles, desc.triangles, desc.triangleStrideBytes, desc.flags, desc.numVertices, triangles))
                return false;
        }
        return WriteStream(stream, kConvexMagic, vertices, triangles, 0);
    }

    bool ReadCookedStream(const Stream& stream, bool convex, btAlignedObjectArray<Vec3>& vertices,
        btAlignedObjectArray<uint32_t>& triangles)
    {
        uint32_t flags = 0;
        // The flags word is read to keep the stream position right and then dropped.
        return ReadStream(stream, convex ? kConvexMagic : kTriangleMagic, vertices, triangles, flags);
    }

    bool ReadClothStream(const Stream& stream, btAlignedObjectArray<Vec3>& vertices, btAlignedObjectArray<uint32_t>& triangles,
        uint32_t& flags)
    {
        return ReadStream(stream, kClothMagic, vertices, triangles, flags);
    }

    // Same checks as for triangle meshes but with the cloth's own, separate limits.
    bool ClothMeshDesc::isValid() const
    {
        if (numVertices == 0 || numVertices > kMaxClothVertices || points == nullptr || !StrideFits(pointStrideBytes, 12))
            return false;
        const uint32_t indexSize = (flags & kClothMesh16BitIndices) != 0 ? 2 : 4;
        return numTriangles != 0 && numTriangles <= kMaxClothTriangles && triangles != nullptr &&
            StrideFits(triangleStrideBytes, 3 * indexSize);
    }

    bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
    {
        if (!desc.isValid())
            return false;
        btAlignedObjectArray<Vec3> vertices;
        btAlignedObjectArray<uint32_t> triangles;
        // The cloth's 16-bit index flag has the triangle meshes' value.
        const uint32_t indexFlags = desc.flags & kClothMesh16BitIndices ? kMesh16BitIndices : 0;
        if (!CopyPoints(desc.numVertices, desc.points, desc.pointStrideBytes, vertices) ||
            !CopyTriangles(desc.numTriangles, desc.triangles, desc.triangleStrideBytes, indexFlags, desc.numVertices, triangles))
            return false;
        // Of the cloth flags only the tearable bit is kept; the index size no longer matters once
        // the indices are 32-bit. ReadClothStream hands this word back to its caller.
        return WriteStream(stream, kClothMagic, vertices, triangles, desc.flags & kClothMeshTearable);
    }

    // On false both arrays are empty, whatever they held before, but flags may already have been
    // overwritten. A wrong magic or version stops the read right there, with the stream position
    // left behind the words read.
    bool ReadStream(const Stream& stream, uint32_t magic, btAlignedObjectArray<Vec3>& vertices,
        btAlignedObjectArray<uint32_t>& triangles, uint32_t& flags)
    {
        vertices.clear();
        triangles.clear();
        const bool convex = magic == kConvexMagic;
        if (stream.readDword() != magic || stream.readDword() != kStreamVersion)
            return false;
        const uint32_t vertexCount = stream.readDword();
        const uint32_t triangleCount = stream.readDword();
        flags = stream.readDword();
        const uint32_t maxVertices = magic == kClothMagic ? kMaxClothVertices : kMaxCookedVertices;
        // Only a convex mesh may come without triangles, since its hull can be built from the
        // points alone.
        if (vertexCount == 0 || vertexCount > maxVertices || triangleCount > kMaxCookedTriangles ||
            (!convex && triangleCount == 0))
            return false;
        // Counts the stream cannot hold are refused before anything is allocated for them.
        const uint64_t needed = uint64_t(vertexCount) * sizeof(Vec3) + uint64_t(triangleCount) * 3 * sizeof(uint32_t) + 8;
        // The 8 bytes are the hash and the end mark. Three vertices and one triangle need 36 + 12
        // + 8 = 56 bytes after the header. The sum is made in 64 bits so that large counts cannot
        // wrap.
        if (needed > stream.getBytesLeft())
            return false;
        // A stream too short for the counts leaves these zero and fails the hash or the end mark.
        vertices.resize(int(vertexCount), Vec3());
        triangles.resize(int(triangleCount * 3), 0u);
        stream.readBuffer(&vertices[0], vertexCount * uint32_t(sizeof(Vec3)));
        uint32_t hash = Hash(2166136261u, &vertices[0], vertexCount * sizeof(Vec3));
        if (triangleCount != 0)
        {
            stream.readBuffer(&triangles[0], triangleCount * 3 * uint32_t(sizeof(uint32_t)));
            hash = Hash(hash, &triangles[0], triangleCount * 3 * sizeof(uint32_t));
        }
        // The two words must be read in this order. When the hash differs, the end mark is not
        // read at all.
        bool good = stream.readDword() == hash && stream.readDword() == kEndMagic;
        // A matching hash shows the bytes are those that were hashed, not that the values make
        // sense, so coordinates and indices are still checked. Later code uses the indices without
        // testing them again.
        for (int i = 0; good && i < vertices.size(); ++i)
            good = Finite(vertices[i]);
        for (int i = 0; good && i < triangles.size(); ++i)
            good = triangles[i] < vertexCount;
        if (!good)
        {
            vertices.clear();
            triangles.clear();
        }
        return good;
    }
}
