#include "fuzz/seeds/MeshSeeds.h"

#include <cmath>
#include <cstring>
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    template<class Write>
    std::vector<uint8_t> Bytes(Write write)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        write(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Every 4-byte word equal to from becomes to (counts and sizes of the packed vectors).
    std::vector<uint8_t> ReplaceWord(std::vector<uint8_t> bytes, uint32_t from, uint32_t to)
    {
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        {
            uint32_t word;
            memcpy(&word, &bytes[i], 4);
            if (word == from)
                memcpy(&bytes[i], &to, 4);
        }
        return bytes;
    }

    // A 5 x 4 patch with every channel, optionally skinned over three bones.
    Mesh* MakeMesh(bool skinned)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        mesh->Reset();
        mesh->SetName("Seed");
        const int columns = 5, rows = 4, n = columns * rows;
        std::vector<Vector3f> positions, normals;
        std::vector<Vector4f> tangents;
        std::vector<Vector2f> uv0, uv1;
        std::vector<ColorRGBA32> colors;
        std::vector<BoneInfluence> skin;
        for (int v = 0; v < n; ++v)
        {
            const float s = float(v % columns) / (columns - 1), t = float(v / columns) / (rows - 1);
            positions.push_back(Vector3f(2 * s, std::sin(3 * s) * 0.2f, t));
            normals.push_back(Normalize(Vector3f(0.2f * s, 0.3f - t * 0.4f, v % 2 ? 1.0f : -1.0f)));
            tangents.push_back(Vector4f(0.6f, 0, 0.8f, v % 3 ? 1.0f : -1.0f));
            uv0.push_back(Vector2f(s, t));
            uv1.push_back(Vector2f(t, s));
            colors.push_back(ColorRGBA32(uint8_t(v * 12), 128, 255, 200));
            BoneInfluence b = { { 0.6f, 0.4f, 0, 0 }, { v % 3, (v + 1) % 3, 0, 0 } };
            if (v % 4 == 0)
                b = { { 0.25f, 0.25f, 0.25f, 0.25f }, { 0, 1, 2, 0 } };
            skin.push_back(b);
        }
        mesh->SetVertices(positions.data(), n);
        mesh->SetNormals(normals.data(), n);
        mesh->SetTangents(tangents.data(), n);
        mesh->SetUv(0, uv0.data(), n);
        mesh->SetUv(1, uv1.data(), n);
        mesh->SetColors32(colors.data(), n);
        std::vector<uint16_t> indices;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c)
            {
                const uint16_t a = uint16_t(r * columns + c);
                for (uint16_t i : { a, uint16_t(a + columns), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + columns), uint16_t(a + columns + 1) })
                    indices.push_back(i);
            }
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
        if (skinned)
        {
            mesh->SetBoneWeights(skin.data(), n);
            const Matrix4x4f poses[3];
            mesh->SetBindPoses(poses, 3);
        }
        mesh->RecalculateBounds();
        return mesh;
    }

    QuaternionCurve MakeCurve()
    {
        QuaternionCurve record;
        record.path = "Root/Arm";
        std::vector<KeyframeTpl<Quaternionf>> keys;
        for (int k = 0; k < 5; ++k)
        {
            const float angle = 0.3f * float(k);
            KeyframeTpl<Quaternionf> key(0.25f * float(k), Quaternionf(std::sin(angle), 0, 0, std::cos(angle)));
            key.inSlope = Quaternionf(0.5f, 0, 0, -0.1f * float(k));
            key.outSlope = k == 2 ? Quaternionf(-0.5f, 0, 0, 0) : key.inSlope;
            keys.push_back(key);
        }
        record.curve.SetKeys(keys.data(), keys.size());
        return record;
    }
}

void MeshSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes))
{
    for (int level = 1; level <= 3; ++level)
    {
        Mesh* mesh = MakeMesh(level == 2);
        mesh->SetMeshCompression(uint8_t(level));
        const std::vector<uint8_t> stored = Bytes([&](BinaryWriteTransfer& w) { mesh->VirtualTransferWrite(w); });
        const std::string name = "compressed-level" + std::to_string(level) + (level == 2 ? "-skinned" : "");
        put("MeshFuzzer", name, stored);
        if (level == 2)
        {
            put("MeshFuzzer", name + "-cut", std::vector<uint8_t>(stored.begin(), stored.begin() + stored.size() * 3 / 4));
            // 20 vertices: their 60 position items claimed as many more.
            put("MeshFuzzer", name + "-more-items", ReplaceWord(stored, 60, 6000));
            put("MeshFuzzer", name + "-wide-bits", ReplaceWord(stored, 16, 48));
        }
        DestroySingleObject(mesh);
    }

    {
        // Seven vertices whose normals all point away: their signs take no bits, so a count of
        // 2^31 signs is held by no data at all.
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        mesh->Reset();
        mesh->SetName("Seed");
        std::vector<Vector3f> positions, normals;
        for (int v = 0; v < 7; ++v)
        {
            positions.push_back(Vector3f(float(v), float(v % 2), 0));
            normals.push_back(Normalize(Vector3f(0.1f * float(v), 0.2f, -1.0f)));
        }
        mesh->SetVertices(positions.data(), 7);
        mesh->SetNormals(normals.data(), 7);
        const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
        mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->RecalculateBounds();
        mesh->SetMeshCompression(2);
        const std::vector<uint8_t> stored = Bytes([&](BinaryWriteTransfer& w) { mesh->VirtualTransferWrite(w); });
        put("MeshFuzzer", "compressed-zero-bit-signs", stored);
        put("MeshFuzzer", "compressed-zero-bit-signs-past-the-vertices", ReplaceWord(stored, 7, 0x80000000u));
        DestroySingleObject(mesh);
    }

    CompressedAnimationCurve record;
    record.CompressQuaternionCurve(MakeCurve());
    const std::vector<uint8_t> curve = Bytes([&](BinaryWriteTransfer& w) { record.Transfer(w); });
    put("RotationCurveFuzzer", "curve", curve);
    put("RotationCurveFuzzer", "curve-cut", std::vector<uint8_t>(curve.begin(), curve.begin() + curve.size() / 2));
    put("RotationCurveFuzzer", "curve-more-keys", ReplaceWord(curve, 5, 500));
    put("RotationCurveFuzzer", "curve-fewer-slopes", ReplaceWord(curve, 40, 19));
    CompressedAnimationCurve empty;
    empty.CompressQuaternionCurve(QuaternionCurve());
    put("RotationCurveFuzzer", "curve-empty", Bytes([&](BinaryWriteTransfer& w) { empty.Transfer(w); }));
}
