/*
 * Builds the flat grid mesh used by the cloth tests. Vertices are laid out row by row, and two
 * triangles per cell index them; the optional seam then appends a second last column and redirects
 * the indices to it.
 */
#include "Runtime/Physics/ClothTestSupport.h"


// n must be at least 2, because the uvs divide by n - 1. The new mesh's id goes into made, which
// leaves the mesh to the owner of that list.
Mesh* NewClothSheet(std::vector<int>& made, int n, bool seam, bool normals)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    made.push_back(mesh->GetInstanceID());
    mesh->Reset();
    std::vector<Vector3f> positions, up;
    std::vector<Vector2f> uv;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            positions.push_back(Vector3f(c * 0.1f, 0, r * 0.1f));
            up.push_back(Vector3f(0, 1, 0));
            uv.push_back(Vector2f(float(c) / float(n - 1), float(r) / float(n - 1)));
        }
    std::vector<uint16_t> indices;
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c)
        {
            const uint16_t i = uint16_t(r * n + c);
            // Wound so that the faces point up like the normals. For n = 3 the first cell gives 0,
            // 3, 1 and 1, 3, 4.
            const uint16_t quad[6] = { i, uint16_t(i + n), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + n), uint16_t(i + n + 1) };
            indices.insert(indices.end(), quad, quad + 6);
        }
    if (seam)
    {
        // The last column again, with uvs of its own, used by the last column of triangles.
        const uint16_t first = uint16_t(positions.size());
        for (int r = 0; r < n; ++r)
        {
            positions.push_back(positions[size_t(r * n + n - 1)]);
            up.push_back(Vector3f(0, 1, 0));
            uv.push_back(Vector2f(2, float(r)));
        }
        for (size_t k = 0; k < indices.size(); ++k)
        {
            const uint16_t v = indices[k];
            // Vertex v lies in row v / n, so for n = 6 vertex 11 becomes 36 + 1 = 37. The original
            // column keeps its vertices but no triangle uses them any more.
            if (v % n == n - 1)
                indices[k] = uint16_t(first + v / n);
        }
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    if (normals)
        mesh->SetNormals(up.data(), uint32_t(up.size()));
    mesh->SetUv(0, uv.data(), uint32_t(uv.size()));
    mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
    mesh->RecalculateBounds();
    return mesh;
}
