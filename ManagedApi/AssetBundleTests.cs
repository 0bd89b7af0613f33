using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Over the calls as they stand before bundles reach scripts: nothing loads.
    public class AssetBundleTests
    {
        public static void TestNothingLoadsAndNullTypesRaise()
        {
            Check.True(object.ReferenceEquals(null, AssetBundle.CreateFromMemory(null)), "null bytes");
            Check.True(object.ReferenceEquals(null, AssetBundle.CreateFromFile("missing.bundle")), "missing file");

            AssetBundle bundle = new AssetBundle();
            Check.False(bundle.Contains("Anything"), "contains");
            Check.True(object.ReferenceEquals(null, bundle.Load("Anything")), "load by name");
            Check.True(object.ReferenceEquals(null, bundle.mainAsset), "main asset");
            KestoEngine.Object[] all = bundle.LoadAll();
            Check.True(all != null && all.Length == 0, "an empty list");
            NullReferenceException e = Check.Throws<NullReferenceException>(() => bundle.Load("Anything", null), "Load with a null type");
            Check.Equal("(null)", e.Message);
            e = Check.Throws<NullReferenceException>(() => bundle.LoadAll(null), "LoadAll with a null type");
            Check.Equal("(null)", e.Message);

            AssetBundle none = null;
            Check.Throws<NullReferenceException>(() => none.Contains("x"), "null receiver");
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
            Check.Throws<NullReferenceException>(() => { object unused = request.loadedAsset; }, "the request's null type reaches Load");
            fields[2].SetValue(request, typeof(KestoEngine.Object));
            Check.True(object.ReferenceEquals(null, request.loadedAsset), "nothing to load");
        }
    }
}
