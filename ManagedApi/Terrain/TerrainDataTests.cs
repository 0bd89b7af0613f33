using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The managed terrain data over its real internal calls, on data made from script.
    public class TerrainDataTests
    {
        const string kOutside = "Trying to access out-of-bounds terrain height information.";

        // The data's members that only the engine's own classes call.
        static object Call(TerrainData data, string name, params object[] arguments)
        {
            MethodInfo method = typeof(TerrainData).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Instance);
            try
            {
                return method.Invoke(data, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static object Get(TerrainData data, string name)
        {
            return typeof(TerrainData).GetProperty(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(data, null);
        }

        public static void TestNewDataHas33By33SamplesOfHeightZero()
        {
            TerrainData data = new TerrainData();
            Check.Equal(33, data.heightmapWidth);
            Check.Equal(33, data.heightmapHeight);
            Check.Equal(33, data.heightmapResolution);
            float[,] heights = data.GetHeights(0, 0, 33, 33);
            Check.Equal(33, heights.GetLength(0));
            Check.Equal(33, heights.GetLength(1));
            foreach (float h in heights)
                Check.Equal(0f, h);
            Check.Equal(0f, data.GetHeight(40, -3), "clamped into the map");
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestResolutionsAreAdjusted()
        {
            TerrainData data = new TerrainData();
            foreach (var c in new[] { new { asked = 100, made = 129 }, new { asked = 513, made = 513 }, new { asked = 10, made = 33 } })
            {
                data.heightmapResolution = c.asked;
                Check.Equal(c.made, data.heightmapWidth, "resolution " + c.asked);
            }
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestHeightBlocksOutsideTheDataRaiseAndOthersRoundTripRowMajor()
        {
            TerrainData data = new TerrainData();
            data.size = new Vector3(32, 10, 32);
            var outside = new[] { new[] { -1, 0, 2, 2 }, new[] { 0, -1, 2, 2 }, new[] { 32, 0, 2, 1 }, new[] { 0, 30, 1, 4 }, new[] { 0, 0, -1, 2 } };
            foreach (int[] b in outside)
            {
                string block = string.Join(",", Array.ConvertAll(b, v => v.ToString()));
                Check.Equal(kOutside, Check.Throws<KestoException>(() => data.GetHeights(b[0], b[1], b[2], b[3]), "get " + block).Message);
                if (b[2] >= 0) // the managed call takes the extent from its array and checks it first
                    Check.Throws<ArgumentException>(() => data.SetHeights(b[0], b[1], new float[b[3], b[2]]), "set " + block);
            }
            Check.Equal(1, data.GetHeights(32, 32, 1, 1).Length, "a block ending at the last sample");
            // The block calls with an array smaller than their block.
            Check.Throws<ArgumentException>(() => Call(data, "Internal_SetHeights", 0, 0, 4, 4, new float[2, 2]), "heights");
            Check.Throws<ArgumentException>(() => Call(data, "Internal_SetHeightsDelayLOD", 0, 0, 4, 4, new float[3, 5]), "delayed heights");
            Check.Throws<ArgumentException>(() => Call(data, "Internal_SetHeights", 0, 0, 1, 1, null), "no array");
            // Two rows of three: [row, column] is [y, x].
            float[,] block3 = new float[2, 3] { { 0.5f, 1.5f, -0.2f }, { 0.25f, 0, 1 } };
            data.SetHeights(4, 7, block3);
            float[,] back = data.GetHeights(4, 7, 3, 2);
            float[] expected = { 0.5f, 1, 0, 0.25f, 0, 1 };
            for (int i = 0; i < 6; ++i)
                Check.Near(expected[i], back[i / 3, i % 3], 1.0 / 32766, "sample " + i);
            Check.Near(0.5 * 10, data.GetHeight(4, 7), 1e-3, "x 4, y 7 in world units");
            Check.Near(0.25 * 10, data.GetHeight(4, 8), 1e-3, "the second row is y + 1");
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestSizeReadsBackAsScaleTimesSteps()
        {
            TerrainData data = new TerrainData();
            data.size = new Vector3(64, 12, 16);
            Check.Equal(new Vector3(64, 12, 16), data.size);
            Check.Equal(new Vector3(2, 12, 0.5f), data.heightmapScale);
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestDetailResolutionTakesThePatchCountBeforeTheClamp()
        {
            TerrainData data = new TerrainData();
            var cases = new[] { new { resolution = 1024, perPatch = 16, made = 1024, kept = 16 }, new { resolution = 1000, perPatch = 3, made = 2664, kept = 8 },
                new { resolution = 64, perPatch = 0, made = 64, kept = 8 }, new { resolution = 64, perPatch = -5, made = 64, kept = 8 } };
            foreach (var c in cases)
            {
                data.SetDetailResolution(c.resolution, c.perPatch);
                Check.Equal(c.made, data.detailResolution, c.resolution + " per " + c.perPatch);
                Check.Equal(c.made, data.detailWidth);
                Check.Equal(c.made, data.detailHeight);
                Check.Equal(c.kept, (int)Get(data, "detailResolutionPerPatch"));
            }
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestAlphamapsAreClampedLayeredAndBounded()
        {
            TerrainData data = new TerrainData();
            data.alphamapResolution = 4000;
            Check.Equal(2048, data.alphamapResolution);
            data.alphamapResolution = 16;
            foreach (var c in new[] { new { layers = 4, textures = 1 }, new { layers = 5, textures = 2 }, new { layers = 0, textures = 0 } })
            {
                SplatPrototype[] splats = new SplatPrototype[c.layers];
                for (int i = 0; i < c.layers; ++i)
                    splats[i] = new SplatPrototype();
                data.splatPrototypes = splats;
                Check.Equal(c.layers, data.alphamapLayers);
                Check.Equal(c.textures, (int)Get(data, "alphamapTextureCount"), c.layers + " layers");
            }
            data.splatPrototypes = new[] { new SplatPrototype(), new SplatPrototype() };
            Check.True(Call(data, "GetAlphamapTexture", 0) != null, "the one texture");
            Check.True(Call(data, "GetAlphamapTexture", 1) == null, "outside the textures");
            Check.True(Call(data, "GetAlphamapTexture", -1) == null, "outside the textures");
            float[,,] maps = data.GetAlphamaps(0, 0, 16, 16);
            Check.Equal(1f, maps[3, 5, 0], "the first layer starts at full weight");
            Check.Equal(0f, maps[3, 5, 1]);
            float[,,] write = new float[1, 2, 2] { { { 0, 1 }, { 0.5f, 0.5f } } };
            data.SetAlphamaps(14, 15, write);
            float[,,] read = data.GetAlphamaps(14, 15, 2, 1);
            Check.Near(1, read[0, 0, 1], 0.01, "[row, column, layer]");
            Check.Near(0.5, read[0, 1, 0], 0.01);
            foreach (int[] b in new[] { new[] { -1, 0 }, new[] { 15, 15 }, new[] { 0, 16 } })
            {
                Check.Throws<KestoException>(() => data.GetAlphamaps(b[0], b[1], 2, 1), "get " + b[0] + "," + b[1]);
                Check.Throws<KestoException>(() => data.SetAlphamaps(b[0], b[1], write), "set " + b[0] + "," + b[1]);
            }
            Check.Throws<ArgumentException>(() => Call(data, "Internal_SetAlphamaps", 0, 0, 2, 2, new float[1, 2, 2]), "alpha maps");
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestPrototypesCrossByFieldAndANullElementRaises()
        {
            TerrainData data = new TerrainData();
            DetailPrototype grass = new DetailPrototype();
            grass.minWidth = 0.3f;
            grass.maxHeight = 0.9f;
            grass.dryColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            grass.renderMode = DetailRenderMode.VertexLit;
            grass.usePrototypeMesh = true;
            data.detailPrototypes = new[] { grass };
            DetailPrototype back = data.detailPrototypes[0];
            Check.Equal(0.3f, back.minWidth);
            Check.Equal(0.9f, back.maxHeight);
            Check.Equal(new Color(0.1f, 0.2f, 0.3f, 0.4f), back.dryColor);
            Check.Equal(DetailRenderMode.VertexLit, back.renderMode);
            Check.True(back.usePrototypeMesh);
            Check.True(back.prototype == null && back.prototypeTexture == null, "no objects");
            data.detailPrototypes = null;
            Check.Equal(0, data.detailPrototypes.Length, "null empties the list");

            SplatPrototype splat = new SplatPrototype();
            splat.tileSize = new Vector2(3, 4);
            splat.tileOffset = new Vector2(1, 2);
            data.splatPrototypes = new[] { splat };
            Check.Equal(new Vector2(3, 4), data.splatPrototypes[0].tileSize);
            Check.Equal(new Vector2(1, 2), data.splatPrototypes[0].tileOffset);

            var nulls = new Action[] {
                () => data.detailPrototypes = new DetailPrototype[] { grass, null },
                () => data.splatPrototypes = new SplatPrototype[] { null },
                () => data.treePrototypes = new TreePrototype[] { new TreePrototype(), null },
                () => data.treeInstances = null,
            };
            foreach (Action call in nulls)
                Check.Equal("(null)", Check.Throws<NullReferenceException>(call, "null element").Message);
            Check.Equal(1, data.splatPrototypes.Length, "the database kept its list");
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestTreesAreAddedRemovedAndCountedAsTheirBytes()
        {
            TerrainData data = new TerrainData();
            TreePrototype prototype = new TreePrototype();
            prototype.bendFactor = 0.5f;
            data.treePrototypes = new[] { prototype };
            Check.Equal(0.5f, data.treePrototypes[0].bendFactor);
            TreeInstance[] trees = new TreeInstance[3];
            for (int i = 0; i < 3; ++i)
            {
                trees[i].position = new Vector3(0.25f * (i + 1), 0, 0.5f);
                trees[i].widthScale = 1;
                trees[i].heightScale = 1 + i;
                trees[i].color = new Color32(10, 20, 30, 40);
                trees[i].index = 0;
            }
            data.treeInstances = trees;
            TreeInstance[] back = data.treeInstances;
            Check.Equal(3, back.Length);
            Check.Equal(3f, back[2].heightScale);
            Check.Equal(30 / 255f, back[1].color.b);
            Check.Equal(0, (int)Call(data, "RemoveTrees", new Vector2(0.5f, 0.5f), 2f, 1), "no tree of prototype 1");
            Check.Equal(3, (int)Call(data, "RemoveTrees", new Vector2(0.5f, 0.5f), 2f, -1), "the radius covers the terrain");
            Check.False((bool)Call(data, "HasTreeInstances"));
            KestoEngine.Object.DestroyImmediate(data);
        }

        public static void TestCallsOnADestroyedDataRaiseANullReferenceWithoutAMessage()
        {
            TerrainData data = new TerrainData();
            KestoEngine.Object.DestroyImmediate(data);
            var calls = new Action[] {
                () => { var w = data.heightmapWidth; },
                () => data.GetHeights(0, 0, 1, 1),
                () => data.SetHeights(0, 0, new float[1, 1]),
                () => data.splatPrototypes = null,
                () => data.GetAlphamaps(0, 0, 1, 1),
                () => { var t = data.treeInstances; },
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "destroyed data").Message, "empty message");
        }
    }
}
