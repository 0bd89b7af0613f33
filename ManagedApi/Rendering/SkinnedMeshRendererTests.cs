using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class SkinnedMeshRendererTests
    {
        static SkinnedMeshRenderer NewRenderer()
        {
            return (SkinnedMeshRenderer)new GameObject("Skinned Test", typeof(SkinnedMeshRenderer)).renderer;
        }

        public static void TestBonesKeepTheirOrderAndNullPlaces()
        {
            SkinnedMeshRenderer renderer = NewRenderer();
            Transform a = new GameObject("Bone A").transform, b = new GameObject("Bone B").transform;
            Check.Equal(0, renderer.bones.Length, "no bones at first, an empty array");
            renderer.bones = new Transform[] { b, null, a };
            Transform[] bones = renderer.bones;
            Check.Equal(3, bones.Length, "three places");
            Check.True(bones[0] == b && bones[1] == null && bones[2] == a, "in array order, the null one kept");
            renderer.bones = null;
            Check.Equal(0, renderer.bones.Length, "a null array empties the list");
            renderer.rootBone = a;
            Check.True(renderer.rootBone == a, "the root bone");
            renderer.rootBone = null;
            Check.True(renderer.rootBone == null, "no root bone");
            KestoEngine.Object.DestroyImmediate(a.gameObject);
            KestoEngine.Object.DestroyImmediate(b.gameObject);
            KestoEngine.Object.DestroyImmediate(renderer.gameObject);
        }

        public static void TestSettingsMeshAndLocalBounds()
        {
            SkinnedMeshRenderer renderer = NewRenderer();
            renderer.quality = SkinQuality.Bone2;
            Check.Equal(SkinQuality.Bone2, renderer.quality, "quality");
            renderer.quality = (SkinQuality)3;
            Check.Equal((SkinQuality)3, renderer.quality, "any other value is kept as it is");
            renderer.retiredFlag = false;
            Check.True(renderer.retiredFlag, "the retired flag reads true after being set false");
            var mesh = new Mesh();
            renderer.sharedMesh = mesh;
            Check.True(renderer.sharedMesh == mesh, "the shared mesh");
            renderer.updateWhenOffscreen = false;
            Check.False(renderer.updateWhenOffscreen, "updateWhenOffscreen off");
            // Not updating off screen: the stored box comes back as it was set.
            renderer.localBounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
            Bounds box = renderer.localBounds;
            Check.Equal(new Vector3(1, 2, 3), box.center, "centre");
            Check.Equal(new Vector3(1, 2, 3), box.extents, "extents");
            renderer.sharedMesh = null;
            Check.True(renderer.sharedMesh == null, "no mesh");
            KestoEngine.Object.DestroyImmediate(mesh);
            KestoEngine.Object.DestroyImmediate(renderer.gameObject);
        }

        public static void TestMissingObjectsRaiseNullReferences()
        {
            SkinnedMeshRenderer renderer = NewRenderer();
            Check.Throws<NullReferenceException>(() => renderer.BakeMesh(null), "baking into no mesh");
            KestoEngine.Object.DestroyImmediate(renderer.gameObject);
            NullReferenceException e = Check.Throws<NullReferenceException>(() => renderer.quality = SkinQuality.Bone1, "a destroyed renderer");
            Check.Equal("", e.Message, "with an empty message");
        }
    }
}
