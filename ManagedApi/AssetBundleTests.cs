using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class AssetBundleTests
    {
        public static void TestMissingBundlesRaiseAndNullTypesRaiseFirst()
        {
            Check.True(object.ReferenceEquals(null, AssetBundle.CreateFromMemory(null)), "null bytes");
            Check.True(object.ReferenceEquals(null, AssetBundle.CreateFromFile("missing.bundle")), "missing file");

            // A wrapper made by a script has no engine bundle behind it.
            AssetBundle bundle = new AssetBundle();
            NullReferenceException e = Check.Throws<NullReferenceException>(() => bundle.Load("Anything", null), "Load with a null type");
            Check.Equal("(null)", e.Message);
            e = Check.Throws<NullReferenceException>(() => bundle.LoadAll(null), "LoadAll with a null type");
            Check.Equal("(null)", e.Message);
            Action[] calls = {
                () => bundle.Contains("Anything"),
                () => bundle.Load("Anything"),
                () => { object unused = bundle.mainAsset; },
                () => bundle.LoadAll(),
                () => bundle.LoadAsync("Anything", typeof(KestoEngine.Object)),
                () => bundle.Unload(false),
            };
            for (int i = 0; i < calls.Length; ++i)
                Check.Equal("", Check.Throws<NullReferenceException>(calls[i], "call " + i).Message, "message of call " + i);

            AssetBundle none = null;
            Check.Throws<NullReferenceException>(() => none.Contains("x"), "null receiver");
        }

        public static void TestRequestsWithoutOperationsRaise()
        {
            var created = (AssetBundleCreateRequest)Activator.CreateInstance(typeof(AssetBundleCreateRequest), true);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { object unused = created.assetBundle; }, "no operation").Message, "its message");
            Check.Throws<NullReferenceException>(() => created.DisableCompatibilityChecks(), "no operation");
        }

        public static void TestRequestLoadsFromItsOwnFields()
        {
            FieldInfo[] fields = typeof(AssetBundleRequest).GetFields(BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
            string[] names = Array.ConvertAll(fields, f => f.Name);
            Check.Equal("bundle,path,type", string.Join(",", names), "field order");

            AssetBundleRequest request = new AssetBundleRequest();
            Check.Throws<NullReferenceException>(() => { object unused = request.loadedAsset; }, "no bundle");
            fields[0].SetValue(request, new AssetBundle());
            fields[1].SetValue(request, "Hero");
            fields[2].SetValue(request, null);
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => { object unused = request.loadedAsset; }, "the request's null type reaches Load").Message);
            fields[2].SetValue(request, typeof(KestoEngine.Object));
            Check.Equal("", Check.Throws<NullReferenceException>(() => { object unused = request.loadedAsset; }, "a bundle without engine object").Message);
        }
    }

    // Run over an engine bundle the native test made and handed over.
    public class AssetBundleContentTests
    {
        public static AssetBundle bundle;

        public static void TestNamesMatchWithoutASCIICaseAndComponentsAreFound()
        {
            Check.True(bundle.Contains("textures/hero"), "stored path");
            Check.True(bundle.Contains("Textures/HERO"), "upper case");
            Check.False(bundle.Contains("textures/hero2"), "other path");
            Check.True(bundle.Load("TEXTURES/HERO", typeof(Texture2D)) is Texture2D, "a texture");
            Check.True(object.ReferenceEquals(null, bundle.Load("textures/hero", typeof(GameObject))), "of another type");
            Check.True(bundle.Load("props/box", typeof(Transform)) is Transform, "a component of a game object");
            Check.True(bundle.Load("props/box", typeof(GameObject)) is GameObject, "the game object itself");
            Check.True(bundle.mainAsset is Texture2D, "the main asset");

            KestoEngine.Object[] all = bundle.LoadAll();
            Check.Equal(3, all.Length, "the box and its transform, then the texture");
            Check.True(all[0] is GameObject && all[1] is Transform && all[2] is Texture2D, "in container order");
            Check.Equal(1, bundle.LoadAll(typeof(Transform)).Length, "one transform");
            Check.Equal(0, bundle.LoadAll(typeof(Camera)).Length, "no camera, an empty array");
        }
    }
}
