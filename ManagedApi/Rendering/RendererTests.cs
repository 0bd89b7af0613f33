using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Stands in for a native-record holder (its record in its first field) in native tests.
    public class NativeRecordStandIn
    {
        public IntPtr m_Ptr;
    }

    public class RendererTests
    {
        const string kShaderText = "Shader \"Test/Script Renderer\" { SubShader { Pass { Color (1,0,0,1) } } }";

        static Renderer NewRenderer()
        {
            return new GameObject("Renderer Test", typeof(MeshFilter), typeof(MeshRenderer)).renderer;
        }

        static void Gone(Renderer renderer)
        {
            KestoEngine.Object.DestroyImmediate(renderer.gameObject);
        }

        public static void TestMaterialListsAndTheFirstMaterial()
        {
            Renderer renderer = NewRenderer();
            Check.True(renderer is MeshRenderer, "the mesh renderer");
            var a = new Material(kShaderText);
            var b = new Material(kShaderText);
            var c = new Material(kShaderText);
            renderer.sharedMaterials = new[] { a, b, c };
            Check.Equal(3, renderer.sharedMaterials.Length, "three materials");
            renderer.material = b;
            Check.Equal(3, renderer.sharedMaterials.Length, "setting the first keeps three");
            Check.Equal(b, renderer.sharedMaterials[0], "the first replaced");
            Check.Equal(c, renderer.sharedMaterials[2], "the others kept");

            Material own = renderer.material;
            Check.Equal(b.name + " (Instance)", own.name, "the renderer's own copy");
            Check.Equal(own, renderer.sharedMaterial, "stored in place of the shared one");
            Check.Equal(3, renderer.materials.Length, "own copies of every material");

            renderer.sharedMaterials = new Material[0];
            Check.Equal(0, renderer.sharedMaterials.Length, "empty list");
            Check.True(renderer.sharedMaterial == null, "no first material");
            NullReferenceException e = Check.Throws<NullReferenceException>(() => renderer.sharedMaterials = null, "null list");
            Check.Equal("material array is null", e.Message, "its message");
            Gone(renderer);
        }

        public static void TestLightmapAndShadowSettings()
        {
            Renderer renderer = NewRenderer();
            Check.Equal(-1, renderer.lightmapIndex, "no lightmap");
            // value set, value read, messages
            int[][] cases = { new[] { 3, 3, 0 }, new[] { 255, -1, 0 }, new[] { -1, -1, 0 }, new[] { 300, -1, 1 }, new[] { -7, -1, 1 } };
            foreach (int[] c in cases)
            {
                LogProbe.Clear();
                renderer.lightmapIndex = c[0];
                Check.Equal(c[1], renderer.lightmapIndex, "index " + c[0]);
                Check.Equal(c[2], LogProbe.Count("Lightmap index must be less than 256"), "message for " + c[0]);
            }
            renderer.lightmapTilingOffset = new Vector4(2, 2, 0.5f, 0.25f);
            Check.Equal(new Vector4(2, 2, 0.5f, 0.25f), renderer.lightmapTilingOffset, "tiling and offset");
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            Check.False(renderer.castShadows || renderer.receiveShadows, "shadows off");
            renderer.enabled = false;
            Check.False(renderer.enabled, "disabled");
            renderer.useLightProbes = true;
            renderer.lightProbeAnchor = renderer.transform;
            Check.True(renderer.useLightProbes, "light probes");
            Check.Equal(renderer.transform, renderer.lightProbeAnchor, "anchor");
            Check.False(renderer.isPartOfStaticBatch, "not batched");
            Check.Equal(Vector3.zero, renderer.bounds.size, "no mesh, no bounds");
            Gone(renderer);
        }

        public static void TestRenderNeedsAPassSetBefore()
        {
            Renderer renderer = NewRenderer();
            LogProbe.Clear();
            renderer.Render(0);
            Check.Equal(1, LogProbe.Count("Render requires material.SetPass before!"), "no pass set");

            var material = new Material(kShaderText);
            Check.True(material.SetPass(0), "the material's one pass");
            LogProbe.Clear();
            renderer.Render(0);
            Check.Equal(0, LogProbe.Count("Render requires material.SetPass before!"), "after a pass");
            KestoEngine.Object.DestroyImmediate(material.shader);
            renderer.Render(0);
            Check.Equal(1, LogProbe.Count("Render requires material.SetPass before!"), "the pass's shader is gone");
            Gone(renderer);
            Check.Equal("", Check.Throws<NullReferenceException>(() => renderer.lightmapIndex = 1, "gone").Message, "empty message");
        }
    }
}
