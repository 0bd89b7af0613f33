using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class MeshTests
    {
        static Mesh Quad()
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 1, 0) };
            mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            mesh.triangles = new[] { 0, 2, 1, 2, 3, 1 };
            return mesh;
        }

        public static void TestChannelsReadBackAndAbsentOnesAreEmptyArrays()
        {
            Mesh mesh = Quad();
            Check.Equal(4, mesh.vertexCount, "vertex count");
            Check.Equal(new Vector3(1, 1, 0), mesh.vertices[3], "fourth vertex");
            Check.Equal(new Vector2(1, 0), mesh.uv[1], "second uv");
            Check.Equal("0 2 1 2 3 1", string.Join(" ", mesh.triangles), "triangles");
            Check.True(mesh.isReadable, "made by script");
            Check.Equal(0, mesh.uv2.Length, "no second uv set");
            Check.Equal(0, mesh.normals.Length, "no normals");
            Check.Equal(0, mesh.tangents.Length, "no tangents");
            Check.Equal(0, mesh.colors.Length, "no colours");
            Check.Equal(0, mesh.colors32.Length, "no 32-bit colours");
            Check.Equal(0, mesh.boneWeights.Length, "no bone weights");

            mesh.colors32 = new[] { new Color32(1, 2, 3, 4), new Color32(5, 6, 7, 8), new Color32(9, 10, 11, 12), new Color32(13, 14, 15, 16) };
            Check.Equal(new Color32(5, 6, 7, 8), mesh.colors32[1], "32-bit colour");
            mesh.RecalculateNormals();
            Check.Equal(4, mesh.normals.Length, "normals after recalculation");
            var weight = new BoneWeight();
            weight.weight0 = 1;
            weight.boneIndex0 = 3;
            mesh.boneWeights = new[] { weight, weight, weight, weight };
            Check.Equal(3, mesh.boneWeights[2].boneIndex0, "bone index");
            mesh.bindposes = new[] { Matrix4x4.identity, Matrix4x4.identity };
            Check.Equal(2, mesh.bindposes.Length, "bind poses");
            mesh.bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 4, 4));
            Check.Equal(new Vector3(1, 2, 3), mesh.bounds.center, "bounds");
        }

        public static void TestSubMeshesTopologiesAndStrips()
        {
            Mesh mesh = Quad();
            mesh.subMeshCount = 3;
            Check.Equal(3, mesh.subMeshCount, "three sub-meshes");
            mesh.triangles = new[] { 0, 1, 2 };
            Check.Equal(1, mesh.subMeshCount, "setting the triangles leaves one sub-mesh");

            LogProbe.Clear();
            mesh.subMeshCount = -2;
            Check.Equal(1, mesh.subMeshCount, "a negative count is refused");
            Check.Equal(1, LogProbe.Count("subMeshCount can't be set to negative value"), "its message");
            foreach (int submesh in new[] { -1, 1, 7 })
            {
                LogProbe.Clear();
                Check.Equal(MeshTopology.Triangles, mesh.GetTopology(submesh), "sub-mesh " + submesh);
                Check.Equal(1, LogProbe.Count("Failed getting topology. Submesh index is out of bounds."), "message of " + submesh);
            }

            mesh.subMeshCount = 2;
            mesh.SetIndices(new[] { 0, 1, 1, 3 }, MeshTopology.Lines, 1);
            Check.Equal(MeshTopology.Lines, mesh.GetTopology(1), "lines");
            Check.Equal("0 1 1 3", string.Join(" ", mesh.GetIndices(1)), "four line indices");

            mesh.SetTriangleStrip(new[] { 0, 1, 2, 3 }, 0);
            Check.Equal("0 1 2 2 1 3", string.Join(" ", mesh.GetTriangles(0)), "the strip as a list");
            Check.Equal(4, mesh.GetTriangleStrip(0).Length, "and back to a strip");
            mesh.SetTriangles(new int[0], 0);
            Check.Equal(0, mesh.GetTriangleStrip(0).Length, "no triangles make no strip");
        }

        public static void TestCombinedMeshesAndFilters()
        {
            var parts = new CombineInstance[2];
            parts[0].mesh = Quad();
            parts[0].transform = Matrix4x4.identity;
            parts[1].mesh = Quad();
            parts[1].transform = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
            var combined = new Mesh();
            combined.CombineMeshes(parts);
            Check.Equal(8, combined.vertexCount, "two quads");
            Check.Equal(new Vector3(6, 1, 0), combined.vertices[7], "moved by its matrix");
            Check.True(new CombineInstance().mesh == null, "no mesh");

            var go = new GameObject("Mesh Filter Test", typeof(MeshFilter));
            var filter = go.GetComponent<MeshFilter>();
            Mesh shared = Quad();
            shared.name = "Shared Quad";
            filter.sharedMesh = shared;
            Check.Equal(shared, filter.sharedMesh, "shared mesh");
            Mesh own = filter.mesh;
            Check.Equal("Shared Quad Instance", own.name, "the filter's own copy");
            Check.Equal(own, filter.sharedMesh, "which becomes the shared one");
            filter.mesh = null;
            Check.True(filter.sharedMesh == null, "cleared");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestMissingMeshesRaiseNullReference()
        {
            Mesh gone = Quad();
            KestoEngine.Object.DestroyImmediate(gone);
            Action[] calls = {
                () => { var unused = gone.vertices; },
                () => gone.triangles = new[] { 0, 1, 2 },
                () => gone.GetTopology(0),
            };
            for (int i = 0; i < calls.Length; ++i)
                Check.Equal("", Check.Throws<NullReferenceException>(calls[i], "call " + i).Message, "call " + i);
        }

        static BoneWeight Weight(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
        {
            var weight = new BoneWeight();
            weight.weight0 = w0;
            weight.weight1 = w1;
            weight.weight2 = w2;
            weight.weight3 = w3;
            weight.boneIndex0 = i0;
            weight.boneIndex1 = i1;
            weight.boneIndex2 = i2;
            weight.boneIndex3 = i3;
            return weight;
        }

        public static void TestBoneWeightsHashTheirBitsAndCompareExactlyOrWithinTolerance()
        {
            var hashes = new[] {
                new { weight = new BoneWeight(), hash = 0 },
                new { weight = Weight(0, 0, -0.0f, 0, 0, 0, 0, 0), hash = -134217728 },
                new { weight = Weight(1, 0, 0, 0, 0, 0, 0, 0), hash = -268435456 },
                new { weight = Weight(0, 0, 0, 0, 1, 1, 8, 2), hash = 1 ^ 4 ^ 2 ^ 1 },
            };
            foreach (var c in hashes)
            {
                Check.Equal(c.hash, c.weight.GetHashCode(), "hash of " + c.hash);
                object boxed = c.weight;
                Check.Equal(c.hash, boxed.GetHashCode(), "boxed hash of " + c.hash);
            }

            BoneWeight a = Weight(0.5f, 0.25f, 0.25f, 0, 1, 2, 3, 4);
            var pairs = new[] {
                new { name = "the same", other = Weight(0.5f, 0.25f, 0.25f, 0, 1, 2, 3, 4), tolerant = true, exact = true },
                new { name = "weights 1e-7 apart", other = Weight(0.5f + 1e-7f, 0.25f, 0.25f, 0, 1, 2, 3, 4), tolerant = true, exact = false },
                new { name = "another index", other = Weight(0.5f, 0.25f, 0.25f, 0, 1, 2, 7, 4), tolerant = false, exact = false },
                new { name = "another index, weights 1e-7 apart", other = Weight(0.5f, 0.25f, 0.25f + 1e-7f, 0, 1, 2, 3, 5), tolerant = false, exact = false },
                new { name = "another weight", other = Weight(0.5f, 0.5f, 0, 0, 1, 2, 3, 4), tolerant = false, exact = false },
                new { name = "a negative zero", other = Weight(0.5f, 0.25f, 0.25f, -0.0f, 1, 2, 3, 4), tolerant = true, exact = true },
            };
            foreach (var c in pairs)
            {
                Check.Equal(c.tolerant, a == c.other, c.name + ": ==");
                Check.Equal(!c.tolerant, a != c.other, c.name + ": !=");
                Check.Equal(c.exact, a.Equals(c.other), c.name + ": Equals");
                Check.Equal(c.exact, ((object)c.other).Equals(a), c.name + ": Equals on a boxed value");
            }
            BoneWeight nan = Weight(float.NaN, 0, 0, 0, 0, 0, 0, 0), otherNaN = nan;
            Check.True(nan.Equals(otherNaN) && !(nan == otherNaN) && nan != otherNaN, "NaN weights: Equals only");
            Check.False(a.Equals(null), "null");
            Check.False(a.Equals(new Vector4(0.5f, 0.25f, 0.25f, 0)), "another type");
        }

        public static void TestSecondaryUvTriangleStripsAndTheShorterOverloads()
        {
            Mesh mesh = Quad();
            var second = new[] { new Vector2(0.5f, 0), new Vector2(1, 0.5f), new Vector2(0, 0.5f), new Vector2(0.25f, 0.75f) };
            mesh.secondaryUv = second;
            Check.Equal(second[3], mesh.uv2[3], "secondaryUv sets uv2");
            mesh.uv2 = new[] { second[3], second[2], second[1], second[0] };
            Check.Equal(second[3], mesh.secondaryUv[0], "and reads it");

            mesh.SetIndices(new[] { 0, 1, 2, 3 }, MeshTopology.TriangleStrip, 0);
            Check.Equal(MeshTopology.TriangleStrip, mesh.GetTopology(0), "a strip topology");
            Check.Equal(1, (int)MeshTopology.TriangleStrip, "its code");
            Check.Equal("0 1 2 3", string.Join(" ", mesh.GetIndices(0)), "stored as given");
            Check.Equal(6, mesh.GetTriangles(0).Length, "read as two triangles");
            mesh.SetIndices(new[] { 0, 1, 2, 3 }, MeshTopology.Quads, 0);
            Check.Equal("0 1 2 0 2 3", string.Join(" ", mesh.triangles), "a quad as two triangles");

            // Clear() keeps the vertex layout as Clear(true) does: the uv channel comes back.
            Mesh kept = Quad(), spelled = Quad(), dropped = Quad();
            kept.Clear();
            spelled.Clear(true);
            dropped.Clear(false);
            foreach (Mesh m in new[] { kept, spelled, dropped })
                m.vertices = new[] { Vector3.zero, Vector3.one, Vector3.up, Vector3.right };
            Check.Equal(0, kept.triangles.Length, "cleared");
            Check.Equal(spelled.uv.Length, kept.uv.Length, "Clear() is Clear(true)");
            Check.NotEqual(dropped.uv.Length, kept.uv.Length, "Clear(false) drops the layout");

            // CombineMeshes(list) merges and moves; (list, false) keeps one sub-mesh an entry and
            // still moves.
            var parts = new CombineInstance[2];
            parts[0].mesh = Quad();
            parts[0].transform = Matrix4x4.identity;
            parts[1].mesh = Quad();
            parts[1].transform = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
            var cases = new[] {
                new { name = "(list)", combine = (Action<Mesh>)(m => m.CombineMeshes(parts)), subMeshes = 1 },
                new { name = "(list, true, true)", combine = (Action<Mesh>)(m => m.CombineMeshes(parts, true, true)), subMeshes = 1 },
                new { name = "(list, false)", combine = (Action<Mesh>)(m => m.CombineMeshes(parts, false)), subMeshes = 2 },
                new { name = "(list, false, true)", combine = (Action<Mesh>)(m => m.CombineMeshes(parts, false, true)), subMeshes = 2 },
            };
            foreach (var c in cases)
            {
                var combined = new Mesh();
                c.combine(combined);
                Check.Equal(c.subMeshes, combined.subMeshCount, c.name + ": sub-meshes");
                Check.Equal(new Vector3(6, 1, 0), combined.vertices[7], c.name + ": moved by its matrix");
            }
            Mesh gone = Quad();
            parts[0].mesh = gone;
            KestoEngine.Object.DestroyImmediate(gone);
            parts[1].mesh = gone;
            Check.True(parts[1].mesh == null, "a destroyed mesh is stored as none");
        }
    }
}
