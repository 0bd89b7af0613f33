#include "tools/data-common/BuiltinMeshes.h"

#include <cmath>
#include <cstring>
#include "Runtime/Filters/Mesh/Mesh.h"

namespace
{
    const float kPi = 3.14159265358979f;
    // Around the y axis; a multiple of 4 so the outermost points of x and z are vertices.
    const int kSegments = 24;
    // From pole to pole of the sphere; half of them per cap of the capsule.
    const int kRings = 16;

    // A surface point with its frame: the tangent follows u, the sign w makes the binormal
    // cross(normal, tangent) * w follow v.
    struct Vertex
    {
        Vector3f position, normal, tangent;
        Vector2f uv;
    };

    struct Geometry
    {
        dynamic_array<Vector3f> positions = dynamic_array<Vector3f>(kMemTempAlloc);
        dynamic_array<Vector3f> normals = dynamic_array<Vector3f>(kMemTempAlloc);
        dynamic_array<Vector4f> tangents = dynamic_array<Vector4f>(kMemTempAlloc);
        dynamic_array<Vector2f> uvs = dynamic_array<Vector2f>(kMemTempAlloc);
        dynamic_array<int32_t> indices = dynamic_array<int32_t>(kMemTempAlloc);

        int32_t Add(const Vertex& v, const Vector3f& binormal)
        {
            positions.push_back(v.position);
            normals.push_back(v.normal);
            const float w = Dot(Cross(v.normal, v.tangent), binormal) < 0.0f ? -1.0f : 1.0f;
            tangents.push_back(Vector4f(v.tangent, w));
            uvs.push_back(v.uv);
            return int32_t(positions.size() - 1);
        }

        // The triangle wound so that it faces the way its vertices' normals do; a triangle
        // without area (at a pole) is left out.
        void Triangle(int32_t a, int32_t b, int32_t c)
        {
            const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            if (SqrMagnitude(face) < 1e-12f)
                return;
            const Vector3f normal = normals[a] + normals[b] + normals[c];
            indices.push_back(a);
            if (Dot(face, normal) >= 0.0f)
            {
                indices.push_back(b);
                indices.push_back(c);
            }
            else
            {
                indices.push_back(c);
                indices.push_back(b);
            }
        }

        // A grid of (columns + 1) x (rows + 1) vertices from the function of (column, row).
        template<class Surface>
        void Grid(int columns, int rows, Surface surface)
        {
            const int32_t first = int32_t(positions.size());
            for (int row = 0; row <= rows; ++row)
                for (int column = 0; column <= columns; ++column)
                {
                    const Vertex v = surface(column, row);
                    // The v direction of the grid: towards the next row (the previous on the last).
                    const Vertex next = surface(column, row < rows ? row + 1 : row - 1);
                    const Vector3f along = (next.position - v.position) * (row < rows ? 1.0f : -1.0f);
                    Add(v, SqrMagnitude(along) > 0.0f ? along : Cross(v.tangent, v.normal));
                }
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                {
                    const int32_t a = first + row * (columns + 1) + column;
                    const int32_t b = a + 1;
                    const int32_t c = b + columns + 1;
                    const int32_t d = a + columns + 1;
                    Triangle(a, b, c);
                    Triangle(a, c, d);
                }
        }

        // A flat disc at height y facing +y or -y.
        void Disc(float y, float radius, bool up)
        {
            const Vector3f normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
            const Vector3f tangent(1.0f, 0.0f, 0.0f);
            const Vector3f binormal(0.0f, 0.0f, 1.0f);
            const int32_t centre = Add({ Vector3f(0.0f, y, 0.0f), normal, tangent, Vector2f(0.5f, 0.5f) }, binormal);
            for (int i = 0; i <= kSegments; ++i)
            {
                const float phi = 2.0f * kPi * float(i) / float(kSegments);
                const float x = std::cos(phi), z = std::sin(phi);
                Add({ Vector3f(x * radius, y, z * radius), normal, tangent, Vector2f(0.5f + x * 0.5f, 0.5f + z * 0.5f) }, binormal);
            }
            for (int i = 0; i < kSegments; ++i)
                Triangle(centre, centre + 1 + i, centre + 2 + i);
        }
    };

    // Around the y axis: radius r at height y, its normal leaning by theta out of the horizontal.
    Vertex Around(int segment, float radius, float y, float theta, float v)
    {
        const float phi = 2.0f * kPi * float(segment) / float(kSegments);
        const Vector3f out(std::cos(phi), 0.0f, std::sin(phi));
        const Vector3f normal = out * std::cos(theta) + Vector3f(0.0f, std::sin(theta), 0.0f);
        // The tangent runs around the axis, the way u grows.
        const Vector3f tangent(-std::sin(phi), 0.0f, std::cos(phi));
        return { out * (radius * std::cos(theta)) + Vector3f(0.0f, y + radius * std::sin(theta), 0.0f), normal, tangent,
            Vector2f(float(segment) / float(kSegments), v) };
    }

    void Sphere(Geometry& g)
    {
        g.Grid(kSegments, kRings, [](int column, int row) {
            const float theta = kPi * (float(row) / float(kRings) - 0.5f);
            return Around(column, 0.5f, 0.0f, theta, float(row) / float(kRings));
        });
    }

    // Rows 0 to kRings / 2 make the lower cap around y -0.5, the rest the upper one around 0.5;
    // the band between rows kRings / 2 and kRings / 2 + 1 is the cylinder between them.
    void Capsule(Geometry& g)
    {
        const int half = kRings / 2;
        g.Grid(kSegments, kRings + 1, [half](int column, int row) {
            const bool upper = row > half;
            const int step = upper ? row - 1 : row;
            const float theta = kPi * (float(step) / float(kRings) - 0.5f);
            const float centre = upper ? 0.5f : -0.5f;
            const float y = centre + 0.5f * std::sin(theta);
            return Around(column, 0.5f, centre, theta, (y + 1.0f) * 0.5f);
        });
    }

    void Cylinder(Geometry& g)
    {
        g.Grid(kSegments, 1, [](int column, int row) {
            return Around(column, 0.5f, row == 0 ? -1.0f : 1.0f, 0.0f, float(row));
        });
        g.Disc(1.0f, 0.5f, true);
        g.Disc(-1.0f, 0.5f, false);
    }

    // A square of size x size facing the normal, its u along the axis u, centred at the offset.
    void Square(Geometry& g, const Vector3f& centre, const Vector3f& normal, const Vector3f& u, float size, int cells)
    {
        const Vector3f v = Cross(normal, u) * -1.0f;
        g.Grid(cells, cells, [&](int column, int row) {
            const float s = float(column) / float(cells), t = float(row) / float(cells);
            return Vertex { centre + (u * (s - 0.5f) + v * (t - 0.5f)) * size, normal, u, Vector2f(s, t) };
        });
    }

    void Cube(Geometry& g)
    {
        const Vector3f axes[6][2] = {
            { Vector3f(0, 0, -1), Vector3f(1, 0, 0) }, { Vector3f(0, 0, 1), Vector3f(-1, 0, 0) },
            { Vector3f(1, 0, 0), Vector3f(0, 0, 1) }, { Vector3f(-1, 0, 0), Vector3f(0, 0, -1) },
            { Vector3f(0, 1, 0), Vector3f(1, 0, 0) }, { Vector3f(0, -1, 0), Vector3f(1, 0, 0) },
        };
        for (const auto& face : axes)
            Square(g, face[0] * 0.5f, face[0], face[1], 1.0f, 1);
    }

    void Plane(Geometry& g)
    {
        Square(g, Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), 10.0f, 10);
    }

    void Quad(Geometry& g)
    {
        Square(g, Vector3f(0, 0, 0), Vector3f(0, 0, -1), Vector3f(1, 0, 0), 1.0f, 1);
    }

    struct BuiltinMesh
    {
        int32_t localID;
        const char* name;
        void (*make)(Geometry&);
    };
    // Local IDs and names as the built-in resource table lists them; the older names hold the
    // same shapes.
    const BuiltinMesh kBuiltinMeshes[] = {
        { 10200, "Sphere.fbx", &Sphere },
        { 10202, "Cube.fbx", &Cube },
        { 10203, "Cylinder.fbx", &Cylinder },
        { 10204, "Plane.fbx", &Plane },
        { 10205, "Capsule.fbx", &Capsule },
        { 10206, "New-Cylinder.fbx", &Cylinder },
        { 10207, "New-Sphere.fbx", &Sphere },
        { 10208, "New-Capsule.fbx", &Capsule },
        { 10209, "New-Plane.fbx", &Plane },
        { 10210, "Quad.fbx", &Quad },
    };

    Mesh* MakeMesh(const BuiltinMesh& entry)
    {
        Geometry g;
        entry.make(g);
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName(entry.name);
        const uint32_t count = uint32_t(g.positions.size());
        mesh->SetVertices(g.positions.data(), count);
        mesh->SetNormals(g.normals.data(), count);
        mesh->SetTangents(g.tangents.data(), count);
        mesh->SetUv(0, g.uvs.data(), count);
        mesh->SetIndices(g.indices.data(), uint32_t(g.indices.size()), 0, 0);
        mesh->RecalculateBounds();
        return mesh;
    }
}

void AddBuiltinMeshes(std::vector<ObjectToWrite>& objects)
{
    // Made once a process: a writer that asks again gets the same meshes.
    static int32_t s_Made[sizeof(kBuiltinMeshes) / sizeof(kBuiltinMeshes[0])] = {};
    for (size_t i = 0; i < sizeof(kBuiltinMeshes) / sizeof(kBuiltinMeshes[0]); ++i)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::FindByInstanceID(s_Made[i]));
        if (mesh == nullptr)
            mesh = MakeMesh(kBuiltinMeshes[i]);
        s_Made[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
        if (mesh != nullptr)
            objects.push_back({ mesh, kBuiltinMeshes[i].localID });
    }
}

Mesh* MakeBuiltinMesh(const char* name)
{
    for (const BuiltinMesh& entry : kBuiltinMeshes)
        if (strcmp(entry.name, name) == 0)
            return MakeMesh(entry);
    return nullptr;
}
