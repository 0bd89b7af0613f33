using System;
using System.Collections.Generic;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The terrain component's per-camera records, changes and settings, culled for a camera made
    // current by the test.
    public class TerrainTests
    {
        const BindingFlags kPrivate = BindingFlags.NonPublic | BindingFlags.Instance;

        static object Field(object target, string name)
        {
            return target.GetType().GetField(name, kPrivate).GetValue(target);
        }

        static void Invoke(Terrain terrain, string name, params object[] arguments)
        {
            try
            {
                typeof(Terrain).GetMethod(name, kPrivate).Invoke(terrain, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static List<Terrain.CameraRenderers> Records(Terrain terrain)
        {
            return (List<Terrain.CameraRenderers>)Field(terrain, "m_CameraRenderers");
        }

        static List<Terrain> Enabled()
        {
            return (List<Terrain>)typeof(Terrain).GetField("s_EnabledTerrains", BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
        }

        static bool HasUser(Terrain terrain)
        {
            return (bool)typeof(TerrainData).GetMethod("HasUser", kPrivate).Invoke(terrain.terrainData, new object[] { terrain.gameObject });
        }

        static IntPtr Native(object renderer)
        {
            return (IntPtr)renderer.GetType().GetField("nativeRenderer", kPrivate).GetValue(renderer);
        }

        // One terrain over new data, the only enabled one, and a current camera that sees it.
        static Terrain NewTerrain(out Camera camera)
        {
            Enabled().Clear();
            TerrainData data = new TerrainData();
            data.size = new Vector3(32, 8, 32);
            Terrain terrain = Terrain.CreateTerrainObject(data).GetComponent<Terrain>();
            camera = new GameObject("Terrain Test Camera", typeof(Camera)).GetComponent<Camera>();
            camera.transform.position = new Vector3(16, 20, -10);
            Camera.SetupCurrent(camera);
            return terrain;
        }

        static void Destroy(Terrain terrain, Camera camera)
        {
            TerrainData data = terrain.terrainData;
            KestoEngine.Object.DestroyImmediate(terrain.gameObject);
            KestoEngine.Object.DestroyImmediate(data);
            Camera.SetupCurrent(null);
            KestoEngine.Object.DestroyImmediate(camera.gameObject);
            Enabled().Clear();
        }

        public static void TestSetHeightsRaisesForTheRightEdgeFirstAndSetAlphamapsForItsLayers()
        {
            TerrainData data = new TerrainData();
            var cases = new[] {
                new { x = 0, y = 0, w = 33, h = 1, message = "" },
                new { x = 0, y = 0, w = 34, h = 1, message = "34x1 while map size is 33x33" },
                new { x = 1, y = 0, w = 33, h = 1, message = "34x1 while map size is 33x33" },
                new { x = -1, y = 0, w = 2, h = 2, message = "1x2 while map size is 33x33" },
                new { x = 0, y = -1, w = 2, h = 2, message = "2x1 while map size is 33x33" },
                new { x = 0, y = 32, w = 1, h = 2, message = "1x34 while map size is 33x33" },
            };
            foreach (var c in cases)
            {
                string name = c.x + "," + c.y + " " + c.w + "x" + c.h;
                if (c.message == "")
                    data.SetHeights(c.x, c.y, new float[c.h, c.w]);
                else
                    Check.True(Check.Throws<ArgumentException>(() => data.SetHeights(c.x, c.y, new float[c.h, c.w]), name).Message.EndsWith(c.message), name);
            }
            Check.Throws<NullReferenceException>(() => data.SetHeights(0, 0, null), "no heights");
            Check.Throws<NullReferenceException>(() => data.SetHeightsDelayLOD(0, 0, null), "no delayed heights");

            data.splatPrototypes = new[] { new SplatPrototype(), new SplatPrototype() };
            float[,,] before = data.GetAlphamaps(0, 0, 2, 2);
            float[,,] oneShort = new float[2, 2, 1];
            Check.True(Check.Throws<ArgumentException>(() => data.SetAlphamaps(0, 0, oneShort), "one layer short").Message.Contains("2"));
            Check.Equal(before[1, 1, 0], data.GetAlphamaps(0, 0, 2, 2)[1, 1, 0], "nothing written");
            KestoEngine.Object.DestroyImmediate(data);
            TerrainData bare = new TerrainData();
            Check.Equal(0, bare.alphamapTextures.Length, "no splat layers, no alpha maps");
            KestoEngine.Object.DestroyImmediate(bare);
        }

        public static void TestRecordsDefaultsAndTreeColours()
        {
            DetailPrototype detail = new DetailPrototype();
            Check.Equal(0.1f, detail.noiseSpread);
            Check.Equal(0.1f, detail.bendFactor);
            Check.Equal(new Color(67 / 255f, 249 / 255f, 42 / 255f, 1), detail.healthyColor);
            Check.Equal(new Color(205 / 255f, 188 / 255f, 26 / 255f, 1), detail.dryColor);
            Check.Equal(new Vector2(15, 15), new SplatPrototype().tileSize);
            TreeInstance tree = new TreeInstance();
            tree.color = new Color(1, 0.5f, 0, 1);
            Check.Equal((Color)(Color32)new Color(1, 0.5f, 0, 1), tree.color, "through Color32");
            Check.True(tree.color.g != 0.5f, "not exactly 0.5 in green");
        }

        public static void TestSettingsStartAtTheirDefaultsAndKeepTheirBounds()
        {
            Camera camera;
            Terrain terrain = NewTerrain(out camera);
            Check.Equal(5000f, terrain.treeDrawDistance);
            Check.Equal(50f, terrain.treeBillboardStart);
            Check.Equal(5f, terrain.treeCrossFadeWidth);
            Check.Equal(50, terrain.fullDetailTreeLimit);
            Check.Equal(80f, terrain.detailDrawDistance);
            Check.Equal(5f, terrain.pixelErrorTolerance);
            Check.Equal(1000f, terrain.baseMapDistance);
            Check.Equal(0, terrain.maximumLodLevel);
            Check.True(terrain.castShadows);
            Check.Equal(-1, terrain.lightmapIndex);
            Check.Equal(1024, terrain.lightmapSize);
            Check.True(terrain.drawTreesAndDetails);
            Check.Equal(7, terrain.drawFlags);
            foreach (var c in new[] { new { set = 2f, read = 1f }, new { set = -1f, read = 0f }, new { set = 0.25f, read = 0.25f } })
            {
                terrain.detailDensity = c.set;
                Check.Equal(c.read, terrain.detailDensity, "density " + c.set);
            }
            foreach (var c in new[] { new { set = 0, read = 1 }, new { set = -7, read = 1 }, new { set = 512, read = 512 } })
            {
                terrain.lightmapSize = c.set;
                Check.Equal(c.read, terrain.lightmapSize, "lightmap size " + c.set);
            }
            terrain.splatFadeDistance = 300;
            Check.Equal(300f, terrain.baseMapDistance);
            Check.True(Terrain.lastEnabledTerrain == terrain);
            Check.True(HasUser(terrain), "listed as its data's user");
            Invoke(terrain, "OnEnable");
            Check.Equal(1, Enabled().Count, "enabled twice, listed once");
            Invoke(terrain, "OnDisable");
            Check.Equal(0, Enabled().Count);
            Check.True(Terrain.lastEnabledTerrain == null);
            Check.False(HasUser(terrain), "no longer a user");
            Destroy(terrain, camera);
        }

        public static void TestChangesAreKeptOrDropEverything()
        {
            Camera camera;
            Terrain terrain = NewTerrain(out camera);
            Terrain.CullAllTerrains(~1);
            Check.Equal(0, Records(terrain).Count, "a mask without the terrain's layer makes no record");
            Terrain.CullAllTerrains(-1);
            Check.Equal(1, Records(terrain).Count, "a record for the camera");
            Invoke(terrain, "OnTerrainChanged", (TerrainChangedFlags)17);
            Check.Equal(17, (int)Field(terrain, "m_PendingChanges"));
            Check.Equal(1, Records(terrain).Count, "17 keeps the records");
            Invoke(terrain, "OnTerrainChanged", (TerrainChangedFlags)24);
            Check.Equal(17, (int)Field(terrain, "m_PendingChanges"), "24 adds nothing");
            Check.Equal(0, Records(terrain).Count, "24 drops every record");
            Terrain.CullAllTerrains(-1);
            Check.Equal(0, (int)Field(terrain, "m_PendingChanges"), "applied at the next cull");
            Check.Equal(1, Records(terrain).Count);
            Destroy(terrain, camera);
        }

        // Each cull goes by the current camera's own mask and each terrain's layer: two terrains
        // on two layers and two cameras, one of which sees only the second layer.
        public static void TestEachCameraGetsRecordsForTheLayersItSees()
        {
            Camera camera;
            Terrain first = NewTerrain(out camera);
            TerrainData secondData = new TerrainData();
            secondData.size = new Vector3(32, 8, 32);
            Terrain second = Terrain.CreateTerrainObject(secondData).GetComponent<Terrain>();
            second.gameObject.layer = 9;
            second.transform.position = new Vector3(32, 0, 0);
            Camera other = new GameObject("Terrain Test Camera 2", typeof(Camera)).GetComponent<Camera>();
            other.transform.position = new Vector3(48, 20, -10);
            other.cullingMask = 1 << 9;

            Terrain.CullAllTerrains(-1);
            Check.Equal(1, Records(first).Count, "the first camera sees the first terrain");
            Check.Equal(1, Records(second).Count, "and the second");
            Camera.SetupCurrent(other);
            Terrain.CullAllTerrains(-1);
            Terrain.CullAllTerrains(-1);
            Check.Equal(1, Records(first).Count, "the second camera lacks layer 0");
            Check.Equal(2, Records(second).Count, "a record for each camera");
            Check.True(Records(second)[1].camera == other && Records(second)[1].lastUsedFrame == Time.renderedFrameCount, "the second camera's, used");
            Camera.SetupCurrent(camera);
            Terrain.CullAllTerrains(1 << 9);
            Check.Equal(1, Records(first).Count, "a cull without layer 0 leaves the first terrain");
            Check.Equal(2, Records(second).Count, "and finds the first camera's record of the second");

            Camera.SetupCurrent(null);
            Terrain.CullAllTerrains(1 << 20);
            Check.Throws<NullReferenceException>(() => Terrain.CullAllTerrains(-1), "a visible terrain needs a current camera");

            KestoEngine.Object.DestroyImmediate(second.gameObject);
            KestoEngine.Object.DestroyImmediate(secondData);
            KestoEngine.Object.DestroyImmediate(other.gameObject);
            Destroy(first, camera);
        }

        public static void TestRecordsAgeOutAfterAHundredFramesAndWhenTheTerrainMoves()
        {
            Camera camera;
            Terrain terrain = NewTerrain(out camera);
            var cases = new[] { new { age = 100, kept = true }, new { age = 101, kept = false }, new { age = -1, kept = false }, new { age = 0, kept = true } };
            foreach (var c in cases)
            {
                Terrain.CullAllTerrains(-1);
                Terrain.CameraRenderers record = Records(terrain)[0];
                record.lastUsedFrame = Time.renderedFrameCount - c.age;
                Invoke(terrain, "ExpireStaleRenderers");
                Check.Equal(c.kept ? 1 : 0, Records(terrain).Count, "age " + c.age);
                Check.Equal(c.kept, Native(record.terrainRenderer) != IntPtr.Zero, "released with its record, age " + c.age);
            }
            Terrain.CullAllTerrains(-1);
            Terrain.CameraRenderers first = Records(terrain)[0];
            terrain.transform.position = new Vector3(5, 0, 0);
            Terrain.CullAllTerrains(-1);
            Check.Equal(1, Records(terrain).Count, "made again at once");
            Check.True(Records(terrain)[0] != first, "a new record");
            Check.True(Native(first.treeRenderer) == IntPtr.Zero, "the old renderers released");
            Terrain.CullAllTerrains(0);
            Check.Equal(1, Records(terrain).Count, "a mask without the layer keeps what there is");
            Destroy(terrain, camera);
        }

        public static void TestDataTakenAwayDropsTheRecordsAndNothingIsDrawn()
        {
            Camera camera;
            Terrain terrain = NewTerrain(out camera);
            Terrain.CullAllTerrains(-1);
            TerrainData data = terrain.terrainData;
            terrain.terrainData = null;
            Terrain.CullAllTerrains(-1);
            Check.Equal(0, Records(terrain).Count, "dropped");
            Check.Throws<NullReferenceException>(() => terrain.InterpolatedHeightAt(Vector3.zero), "no data");
            terrain.terrainData = data;
            Terrain.CullAllTerrains(-1);
            Check.Equal(1, Records(terrain).Count, "made again over the data");
            Destroy(terrain, camera);
        }

        public static void TestTreesAreInjectedOrTheirRendererReplaced()
        {
            Camera camera;
            Terrain terrain = NewTerrain(out camera);
            terrain.terrainData.treePrototypes = new[] { new TreePrototype() };
            Terrain.CullAllTerrains(-1);
            TreeRenderer first = Records(terrain)[0].treeRenderer;
            TreeInstance tree = new TreeInstance();
            tree.position = new Vector3(0.5f, 0, 0.5f);
            tree.widthScale = tree.heightScale = 1;
            terrain.AddTree(tree);
            TreeRenderer second = Records(terrain)[0].treeRenderer;
            Check.True(second != first && Native(first) == IntPtr.Zero, "data without trees: replaced");
            terrain.AddTree(tree);
            Check.True(Records(terrain)[0].treeRenderer == second, "data with trees: injected");
            Check.Equal(2, terrain.terrainData.treeInstances.Length);
            terrain.FinishDelayedHeightChanges();
            Destroy(terrain, camera);
        }
    }

    // Steps of the native terrain-component test.
    public static class TerrainComponentScenario
    {
        public static Terrain Make(TerrainData data)
        {
            Terrain.CreateTerrainObject(data);
            return Terrain.lastEnabledTerrain;
        }

        public static void SetDrawFlags(Terrain terrain, int flags)
        {
            terrain.drawFlags = flags;
        }

        public static IntPtr NativeTerrainRenderer(Terrain terrain)
        {
            var records = (List<Terrain.CameraRenderers>)typeof(Terrain).GetField("m_CameraRenderers", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(terrain);
            if (records.Count == 0)
                return IntPtr.Zero;
            return (IntPtr)typeof(TerrainRenderer).GetField("nativeRenderer", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(records[0].terrainRenderer);
        }

        public static void Reset(Terrain terrain)
        {
            GameObject go = terrain.gameObject;
            KestoEngine.Object.DestroyImmediate(go);
            ((List<Terrain>)typeof(Terrain).GetField("s_EnabledTerrains", BindingFlags.NonPublic | BindingFlags.Static).GetValue(null)).Clear();
        }
    }
}
