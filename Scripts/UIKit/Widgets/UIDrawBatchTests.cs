using KestoEngine;

namespace KestoEngineTests
{
    public class UIDrawBatchTests
    {
        class Stream
        {
            public UIList<Vector3> verts = new UIList<Vector3>();
            public UIList<Vector2> uvs = new UIList<Vector2>();
            public UIList<Color32> colors = new UIList<Color32>();

            public Stream(int vertices, int uvCount = -1, int colorCount = -1)
            {
                for (int i = 0; i < vertices; ++i)
                    verts.Add(new Vector3(i % 4 == 1 || i % 4 == 2 ? 1 : 0, i % 4 >= 2 ? -1 : 0, 0));
                for (int i = 0; i < (uvCount < 0 ? vertices : uvCount); ++i)
                    uvs.Add(Vector2.zero);
                for (int i = 0; i < (colorCount < 0 ? vertices : colorCount); ++i)
                    colors.Add(new Color32(255, 255, 255, 255));
            }

            public void UploadTo(UIDrawBatch batch)
            {
                batch.Upload(verts, null, null, uvs, colors);
            }
        }

        static UIDrawBatch MakeBatch(UIKitTestScene scene, string shader)
        {
            UIDrawBatch batch = scene.Make("Batch").AddComponent<UIDrawBatch>();
            var material = new Material(Shader.Find(shader));
            material.name = "M";
            batch.material = material;
            return batch;
        }

        static Mesh Shown(UIDrawBatch batch)
        {
            return batch.GetComponent<MeshFilter>().sharedMesh;
        }

        public static void TestQuadsGetTheIndexPattern()
        {
            using (var scene = new UIKitTestScene())
            {
                UIDrawBatch batch = MakeBatch(scene, "Kesto UI/Vertex Color");
                new Stream(4).UploadTo(batch);
                Check.Equal("0,1,2,2,3,0", string.Join(",", System.Array.ConvertAll(Shown(batch).triangles, i => i.ToString())));
                Check.Equal(2, batch.triangleCount);
                new Stream(8).UploadTo(batch);
                Check.Equal("0,1,2,2,3,0,4,5,6,6,7,4", string.Join(",", System.Array.ConvertAll(Shown(batch).triangles, i => i.ToString())));
                Check.True(batch.GetComponent<MeshRenderer>().sharedMaterial == batch.material);
            }
        }

        public static void TestMeshesAlternateBFirstAndKeepTheirTriangles()
        {
            using (var scene = new UIKitTestScene())
            {
                UIDrawBatch batch = MakeBatch(scene, "Kesto UI/Vertex Color");
                new Stream(8).UploadTo(batch);
                Mesh b = Shown(batch);
                Check.Equal("UI Batch B: M", b.name);
                new Stream(8).UploadTo(batch);
                Mesh a = Shown(batch);
                Check.Equal("UI Batch A: M", a.name);
                var moved = new Stream(8);
                moved.verts[0] = new Vector3(5, 5, 0);
                moved.UploadTo(batch);
                Check.True(Shown(batch) == b, "the first mesh again");
                Check.Equal(12, b.triangles.Length, "kept without being cleared");
                Check.Equal(new Vector3(5, 5, 0), b.vertices[0]);
            }
        }

        public static void TestStreamsAreRefusedWithTheirCount()
        {
            using (var scene = new UIKitTestScene())
            {
                UIDrawBatch batch = MakeBatch(scene, "Kesto UI/Vertex Color");
                new Stream(64996).UploadTo(batch);
                Check.Equal(64996, Shown(batch).vertexCount, "64996 accepted");
                LogProbe.Clear();
                new Stream(65000).UploadTo(batch);
                Check.Equal(1, LogProbe.Count("too many vertices for one mesh: 65000"));
                Check.Equal(0, Shown(batch).vertexCount, "the shown mesh cleared");

                new Stream(4).UploadTo(batch);
                object[][] rejected = { new object[] { new Stream(6), 6 }, new object[] { new Stream(0), 0 },
                    new object[] { new Stream(8, 7), 8 }, new object[] { new Stream(8, -1, 9), 8 } };
                foreach (object[] row in rejected)
                {
                    LogProbe.Clear();
                    ((Stream)row[0]).UploadTo(batch);
                    Check.Equal(1, LogProbe.Count("refused a vertex stream that is not whole quads") , "count " + row[1]);
                    Check.Equal(1, LogProbe.Count("vertices: " + row[1]));
                    Check.Equal(0, Shown(batch).vertexCount);
                }
            }
        }

        public static void TestClipShadersAreFoundBySuffix()
        {
            using (var scene = new UIKitTestScene())
            {
                // shader, mode, shader drawn, mode kept
                object[][] rows = {
                    new object[] { "Kesto UI/Vertex Color", UIClipMode.Soft, "Kesto UI/Vertex Color (SoftClip)", UIClipMode.Soft },
                    new object[] { "Kesto UI/Vertex Color", UIClipMode.Hard, "Kesto UI/Vertex Color (AlphaClip)", UIClipMode.Hard },
                    new object[] { "Kesto UI/Vertex Color (AlphaClip)", UIClipMode.Alpha, "Kesto UI/Vertex Color (AlphaClip)", UIClipMode.Alpha },
                    new object[] { "Kesto UI/Vertex Color (SoftClip)", UIClipMode.Alpha, "Kesto UI/Vertex Color (AlphaClip)", UIClipMode.Alpha },
                    new object[] { "Kesto UI/Depth", UIClipMode.Soft, "Kesto UI/Depth", UIClipMode.None },
                };
                foreach (object[] row in rows)
                {
                    UIDrawBatch batch = MakeBatch(scene, (string)row[0]);
                    batch.clipMode = (UIClipMode)row[1];
                    new Stream(4).UploadTo(batch);
                    Material drawn = batch.GetComponent<MeshRenderer>().sharedMaterial;
                    Check.Equal((string)row[2], drawn.shader.name, row[0] + " " + row[1]);
                    Check.Equal((UIClipMode)row[3], batch.clipMode);
                    Check.Equal((UIClipMode)row[3] != UIClipMode.None, batch.hasClipMaterial);
                }
            }
        }

        public static void TestTheDepthPassDrawsFirst()
        {
            using (var scene = new UIKitTestScene())
            {
                UIDrawBatch batch = MakeBatch(scene, "Kesto UI/Vertex Color");
                batch.depthPrepass = true;
                new Stream(4).UploadTo(batch);
                Material[] materials = batch.GetComponent<MeshRenderer>().sharedMaterials;
                Check.Equal(2, materials.Length);
                Check.Equal("Kesto UI/Depth", materials[0].shader.name);
                Check.True(materials[1] == batch.material);
            }
        }

        public static void TestSharpnessFollowsTheSoftEdge()
        {
            using (var scene = new UIKitTestScene())
            {
                UIDrawBatch batch = MakeBatch(scene, "Kesto UI/Vertex Color");
                batch.clipRect = new Vector4(0, 0, 50, 100);
                Check.Equal(new Vector2(1000, 1000), batch.clipSharpness, "no soft edge");
                batch.clipEdge = new Vector2(0, 8);
                Check.Equal(new Vector2(1000, 12.5f), batch.clipSharpness);
                batch.clipEdge = new Vector2(10, 8);
                Check.Equal(new Vector2(5, 12.5f), batch.clipSharpness);
            }
        }
    }
}
