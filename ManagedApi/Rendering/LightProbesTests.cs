using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with a lightmap manager whose light probes are two probes without cells, their
    // coefficients 0..53.
    public class LightProbesTests
    {
        public static void TestProbeDataIsCopiedAndCheckedBySize()
        {
            LightProbes probes = LightmapSettings.lightProbes;
            Check.True(probes != null, "the scene's probes");
            Check.Equal(2, probes.count, "probes");
            Check.Equal(0, probes.cellCount, "no cells");
            Check.Equal(2, probes.positions.Length, "positions");
            float[] coefficients = probes.coefficients;
            Check.Equal(54, coefficients.Length, "27 per probe");
            Check.Equal(53.0f, coefficients[53], "last value");
            Check.Equal("Coefficients array must have probeCount*9*3 elements",
                Check.Throws<ArgumentException>(() => probes.coefficients = new float[55]).Message, "one too many");
            coefficients[0] = 7.0f;
            probes.coefficients = coefficients;
            Check.Equal(7.0f, probes.coefficients[0], "replaced");
            Check.Equal("Coefficients array must have 9*3 elements",
                Check.Throws<ArgumentException>(() => probes.GetInterpolatedLightProbe(Vector3.zero, null, new float[26])).Message, "26 values");
            var output = new float[27];
            output[3] = 1.0f;
            probes.GetInterpolatedLightProbe(Vector3.zero, null, output);
            Check.Equal(0.0f, output[3], "no cells: zeros");
        }

        public static void TestLightmapsAreNewObjectsAndOnlyTwoDimensionalTexturesAreKept()
        {
            var far = new Texture2D(4, 4);
            var cube = new Cubemap(4, TextureFormat.ARGB32, false);
            var data = new LightmapData();
            data.lightmapFar = far;
            LightmapSettings.lightmaps = new[] { data };
            LightmapData[] read = LightmapSettings.lightmaps;
            Check.Equal(1, read.Length, "one lightmap");
            Check.True(read[0].lightmapFar == far && read[0].lightmapNear == null, "the far map");
            Check.True(read[0].lightmap == far, "under its second name too");
            data.lightmap = null;
            Check.True(data.lightmapFar == null, "which is the same field");
            Check.False(ReferenceEquals(read[0], LightmapSettings.lightmaps[0]), "new objects on every read");
            var wrong = new LightmapData();
            typeof(LightmapData).GetField("m_Lightmap", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(wrong, null);
            LightmapSettings.lightmaps = new[] { wrong };
            Check.True(LightmapSettings.lightmaps[0].lightmapFar == null, "no map");
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = new LightmapData[] { null }).Message, "null element");
            LightmapSettings.lightmaps = null;
            Check.Equal(0, LightmapSettings.lightmaps.Length, "null clears");
            LightmapSettings.lightmapsMode = LightmapsMode.Dual;
            Check.Equal(LightmapsMode.Dual, LightmapSettings.lightmapsMode, "mode");
            ColorSpace baked = LightmapSettings.bakedColorSpace;
            LightmapSettings.bakedColorSpace = baked == ColorSpace.Linear ? ColorSpace.Gamma : ColorSpace.Linear;
            Check.Equal(baked, LightmapSettings.bakedColorSpace, "the setter does nothing");
            KestoEngine.Object.DestroyImmediate(far);
            KestoEngine.Object.DestroyImmediate(cube);
        }
    }

    public class GeometryUtilityTests
    {
        public static void TestPlanesAreWrittenWithinTheArray()
        {
            Matrix4x4 clip = Matrix4x4.Ortho(-1, 1, -1, 1, -1, 1);
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(clip);
            Check.Equal(6, planes.Length, "six planes");
            Check.Equal(new Vector3(1, 0, 0), planes[0].normal, "left");
            Check.Equal(1.0f, planes[0].distance, "left distance");
            MethodInfo extract = typeof(GeometryUtility).GetMethod("INTERNAL_CALL_Internal_ExtractPlanes", BindingFlags.NonPublic | BindingFlags.Static);
            var three = new Plane[3];
            extract.Invoke(null, new object[] { three, clip });
            Check.Equal(new Vector3(-1, 0, 0), three[1].normal, "right plane in a short array");
            extract.Invoke(null, new object[] { new Plane[0], clip });
            extract.Invoke(null, new object[] { null, clip });

            var inside = new Bounds(Vector3.zero, Vector3.one);
            var outside = new Bounds(new Vector3(5, 0, 0), Vector3.one);
            var touching = new Bounds(new Vector3(2, 0, 0), new Vector3(2, 2, 2));
            Check.True(GeometryUtility.TestPlanesAABB(planes, inside), "inside");
            Check.False(GeometryUtility.TestPlanesAABB(planes, outside), "outside");
            Check.True(GeometryUtility.TestPlanesAABB(planes, touching), "touching from behind counts as inside");
            Check.True(GeometryUtility.TestPlanesAABB(new Plane[0], outside), "no planes");
            Check.False(GeometryUtility.TestPlanesAABB(new[] { planes[1] }, outside), "one plane");
        }

        public static void TestStaticBatchesCombineIntoAnUnreadableMesh()
        {
            Type utility = typeof(StaticBatchingUtility);
            Type instance = typeof(GeometryUtility).Assembly.GetType("KestoEngine.MeshSubsetCombineUtility+MeshInstance");
            Type subInstance = typeof(GeometryUtility).Assembly.GetType("KestoEngine.MeshSubsetCombineUtility+SubMeshInstance");
            MethodInfo vertices = utility.GetMethod("InternalCombineVertices", BindingFlags.NonPublic | BindingFlags.Static);
            MethodInfo indices = utility.GetMethod("InternalCombineIndices", BindingFlags.NonPublic | BindingFlags.Static);
            var mesh = (Mesh)vertices.Invoke(null, new object[] { Array.CreateInstance(instance, 0), "Batch" });
            Check.True(mesh != null, "a mesh");
            Check.Equal("Batch", mesh.name, "named");
            Check.Equal(0, mesh.vertexCount, "empty");
            Check.True(mesh.isReadable, "readable before the indices");
            indices.Invoke(null, new object[] { Array.CreateInstance(subInstance, 0), mesh });
            Check.False(mesh.isReadable, "not readable after the indices");
            KestoEngine.Object.DestroyImmediate(mesh);
        }
    }
}
