using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The renderer handles own their native renderers from construction to release; the terrain
    // components check their native component.
    public class TerrainRendererTests
    {
        static IntPtr Native(object renderer)
        {
            return (IntPtr)renderer.GetType().GetField("nativeRenderer", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(renderer);
        }

        public static void TestReleasedRenderersRaiseAndASecondReleaseDoesNothing()
        {
            TerrainData data = new TerrainData();
            TerrainRenderer terrain = new TerrainRenderer(0, data, Vector3.zero, -1);
            DetailRenderer details = new DetailRenderer(data, Vector3.zero, -1);
            TreeRenderer trees = new TreeRenderer(data, Vector3.zero, -1);
            foreach (object renderer in new object[] { terrain, details, trees })
                Check.True(Native(renderer) != IntPtr.Zero, renderer.GetType().Name + " made its native renderer");
            Check.True(terrain.terrainData == data, "the data it draws");
            terrain.lightmapIndex = 3;
            Check.Equal(3, terrain.lightmapIndex);
            terrain.SetLightmapSize(1024);
            Check.Equal(3, terrain.lightmapIndex, "the lightmap size changes nothing");
            terrain.Dispose();
            details.Dispose();
            trees.Cleanup();
            foreach (object renderer in new object[] { terrain, details, trees })
                Check.True(Native(renderer) == IntPtr.Zero, renderer.GetType().Name + " released");
            terrain.Dispose();
            details.Dispose();
            trees.Cleanup();
            var calls = new Action[] {
                () => { var i = terrain.lightmapIndex; },
                () => terrain.ReloadAll(),
                () => terrain.RenderStep2(),
                () => { var d = terrain.terrainData; },
                () => details.ReloadAllDetails(),
                () => details.lightmapIndex = 1,
                () => trees.ReloadTrees(),
                () => trees.InvalidateImposters(),
                () => trees.RemoveTrees(Vector3.zero, 1, -1),
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "released renderer").Message, "empty message");
            KestoEngine.Object.DestroyImmediate(data);
            Check.Equal("", Check.Throws<NullReferenceException>(() => new TreeRenderer(data, Vector3.zero, -1), "destroyed data").Message);
            Check.Equal("", Check.Throws<NullReferenceException>(() => new TreeRenderer(null, Vector3.zero, -1), "no data").Message);
        }

        public static void TestTheRendererTakesTheDataByIdentity()
        {
            TerrainData data = new TerrainData();
            TerrainRenderer terrain = new TerrainRenderer(0, null, Vector3.zero, -1);
            Check.True(terrain.terrainData == null, "made without data");
            terrain.terrainData = data;
            Check.True(terrain.terrainData == data);
            KestoEngine.Object.DestroyImmediate(data);
            Check.True(terrain.terrainData == null, "the data is gone");
            terrain.Dispose();
        }

        public static void TestWindZoneFieldsAreStoredWithoutClampAndTreeKeepsNoData()
        {
            GameObject go = new GameObject("Wind Test", typeof(WindZone), typeof(Tree));
            WindZone zone = go.GetComponent<WindZone>();
            zone.mode = WindZoneMode.Spherical;
            zone.radius = -4;
            zone.windMain = 100;
            zone.windTurbulence = -1;
            zone.windPulseMagnitude = 3;
            zone.windPulseFrequency = 0.25f;
            Check.Equal(WindZoneMode.Spherical, zone.mode);
            Check.Equal(-4f, zone.radius);
            Check.Equal(100f, zone.windMain);
            Check.Equal(-1f, zone.windTurbulence);
            Check.Equal(3f, zone.windPulseMagnitude);
            Check.Equal(0.25f, zone.windPulseFrequency);
            Tree tree = go.GetComponent<Tree>();
            tree.data = null;
            Check.True(tree.data == null, "the player keeps no tree data");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { var m = zone.mode; }, "gone zone").Message);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { var d = tree.data; }, "gone tree").Message);
        }
    }

    // Steps of the native terrain-collider test.
    public static class TerrainColliderScenario
    {
        public static void SetData(TerrainCollider collider, TerrainData data)
        {
            collider.terrainData = data;
        }

        public static TerrainData GetData(TerrainCollider collider)
        {
            return collider.terrainData;
        }
    }
}
