using System;
using System.Runtime.CompilerServices;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    // Text assets made by the test program: loose, or also resources under their name.
    public static class UIKitTextAssets
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern TextAsset Make(string name, byte[] bytes, bool asResource);

        // Any object as a resource under the path.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddObject(string name, KestoEngine.Object target);

        // Forgets every resource made so far.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DropResources();

        public static TextAsset Make(string name, string text, bool asResource)
        {
            return Make(name, Encoding.UTF8.GetBytes(text), asResource);
        }
    }

    // The end of a frame's delayed calls (a delayed Destroy), and the objects kept across loads.
    public static class UIKitFrame
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void KeepDelayedCalls();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunDelayedCalls();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsKeptOnLoad(KestoEngine.Object target);
    }

    public class TestLanguageReceiver : MonoBehaviour
    {
        public int heard;
        public UITextCatalog last;

        void OnLanguageChanged(UITextCatalog catalog)
        {
            ++heard;
            last = catalog;
        }
    }

    // A test's catalog world: no current catalog, no stored language, a screen root with a
    // receiver below it and one receiver outside any root.
    sealed class CatalogScene : IDisposable
    {
        public const string English = "// English\ntitle = Title\nstart = Start\nstart_Mobile = Tap to start\n";
        public const string Deutsch = "// Deutsch\r\ntitle = Titel\r\nstart = Starten\r\n";

        public readonly UIKitTestScene scene = new UIKitTestScene();
        public readonly TestLanguageReceiver below;
        public readonly TestLanguageReceiver outside;

        public CatalogScene()
        {
            UITextCatalog.ResetState();
            UIKitTextAssets.DropResources();
            PlayerPrefs.DeleteKey(UITextConstants.LanguageKey);
            GameObject root = scene.Make("Root");
            root.AddComponent<UIScreenRoot>();
            GameObject child = scene.Make("Below");
            child.transform.parent = root.transform;
            below = child.AddComponent<TestLanguageReceiver>();
            outside = scene.Make("Outside").AddComponent<TestLanguageReceiver>();
        }

        // A catalog with the scene's language files, set before it wakes.
        public UITextCatalog MakeCatalog(string name, params TextAsset[] assets)
        {
            GameObject go = scene.Make(name);
            go.SetActive(false);
            UITextCatalog catalog = go.AddComponent<UITextCatalog>();
            catalog.languageAssets = assets;
            go.SetActive(true);
            return catalog;
        }

        public void Dispose()
        {
            if (UITextCatalog.current != null)
                KestoEngine.Object.DestroyImmediate(UITextCatalog.current.gameObject);
            UITextCatalog.ResetState();
            UIKitTextAssets.DropResources();
            PlayerPrefs.DeleteKey(UITextConstants.LanguageKey);
            scene.Dispose();
        }
    }

    public class UITextCatalogTests
    {
        public static void TestTheSameLanguageTwiceLoadsAndBroadcastsOnce()
        {
            using (var world = new CatalogScene())
            {
                TextAsset english = UIKitTextAssets.Make("English", CatalogScene.English, false);
                TextAsset deutsch = UIKitTextAssets.Make("Deutsch", CatalogScene.Deutsch, false);
                UITextCatalog catalog = world.MakeCatalog("Catalog", english, deutsch);
                Check.True(UITextCatalog.current == catalog);
                Check.True(UITextCatalog.hasInstance);
                Check.Equal("English", catalog.activeLanguage, "the default language on waking");
                Check.Equal(1, world.below.heard, "one broadcast");
                Check.True(world.below.last == catalog, "with the catalog");
                Check.Equal(0, world.outside.heard, "only objects below a screen root hear it");
                Check.Equal("English", PlayerPrefs.GetString(UITextConstants.LanguageKey), "the choice is stored");
                Check.True(UIKitFrame.IsKeptOnLoad(catalog.gameObject), "kept across level loads");

                catalog.activeLanguage = "English";
                Check.Equal(1, world.below.heard, "the same language does nothing");
                catalog.activeLanguage = "Deutsch";
                catalog.activeLanguage = "Deutsch";
                Check.Equal(2, world.below.heard, "Deutsch loaded once");
                Check.Equal("Titel", catalog.Lookup("title"));
                Check.Equal("Deutsch", catalog.defaultLanguage, "the default follows");
                Check.Equal("Deutsch", PlayerPrefs.GetString(UITextConstants.LanguageKey));
            }
        }

        public static void TestALanguageWithoutAFileEmptiesTheCatalogAndForgetsTheChoice()
        {
            using (var world = new CatalogScene())
            {
                UITextCatalog catalog = world.MakeCatalog("Catalog", UIKitTextAssets.Make("English", CatalogScene.English, false));
                Check.Equal("Title", catalog.Lookup("title"));
                catalog.activeLanguage = "Klingon";
                Check.Equal("title", catalog.Lookup("title"), "no entries left: the key itself");
                Check.Equal("English", catalog.activeLanguage, "the name stays");
                Check.Equal("Klingon", catalog.defaultLanguage);
                Check.False(PlayerPrefs.HasKey(UITextConstants.LanguageKey), "the stored choice is deleted");
                Check.Equal(1, world.below.heard, "nothing was broadcast");

                catalog.activeLanguage = "English";
                Check.Equal(1, world.below.heard, "still the current name: nothing happens");
                catalog.activeLanguage = "";
                Check.Equal("", catalog.defaultLanguage);
                catalog.activeLanguage = null;
                Check.Equal("English", catalog.activeLanguage);
                Check.Equal("start", UITextCatalog.Translate("start"));
            }
        }

        public static void TestLookupPrefersTheSuffixedEntryThenThePlainOneThenTheKey()
        {
            using (var world = new CatalogScene())
            {
                UITextCatalog catalog = world.MakeCatalog("Catalog", UIKitTextAssets.Make("English", CatalogScene.English, false));
                Check.Equal("Tap to start", catalog.Lookup("start"), "the suffixed entry wins");
                Check.Equal("Tap to start", UITextCatalog.Translate("start"), "through the instance");
                Check.Equal("Title", UITextCatalog.Translate("title"));
                Check.Equal("menu.missing", UITextCatalog.Translate("menu.missing"), "a missing key shows itself");
                Check.Equal("Tap to start", catalog.Lookup("start" + UITextConstants.LookupSuffix), "the variant under its own name");
                Check.Equal(null, UITextCatalog.Translate(null));
            }
        }

        public static void TestSceneFilesComeBeforeResources()
        {
            using (var world = new CatalogScene())
            {
                UIKitTextAssets.Make("Deutsch", CatalogScene.Deutsch, true);
                UIKitTextAssets.Make("English", "title = Resource title\n", true);
                UITextCatalog catalog = world.MakeCatalog("Catalog", UIKitTextAssets.Make("English", CatalogScene.English, false));
                Check.Equal("Title", catalog.Lookup("title"), "the scene's English, not the resource");
                catalog.activeLanguage = "Deutsch";
                Check.Equal("Deutsch", catalog.activeLanguage, "found as a resource");
                Check.Equal("Starten", catalog.Lookup("start"));
                Check.Equal(2, world.below.heard);
            }
        }

        public static void TestWakingTakesTheStoredLanguageElseTheFirstFile()
        {
            using (var world = new CatalogScene())
            {
                TextAsset english = UIKitTextAssets.Make("English", CatalogScene.English, false);
                TextAsset deutsch = UIKitTextAssets.Make("Deutsch", CatalogScene.Deutsch, false);
                PlayerPrefs.SetString(UITextConstants.LanguageKey, "Deutsch");
                UITextCatalog catalog = world.MakeCatalog("Stored", english, deutsch);
                Check.Equal("Deutsch", catalog.activeLanguage, "the stored choice");
                KestoEngine.Object.DestroyImmediate(catalog.gameObject);
                Check.False(UITextCatalog.hasInstance, "a destroyed catalog is no longer current");

                // A stored language without a file, and no file of the default: the first file.
                PlayerPrefs.SetString(UITextConstants.LanguageKey, "Klingon");
                UITextCatalog first = world.MakeCatalog("First", deutsch, english);
                Check.Equal("Deutsch", first.activeLanguage);
                Check.Equal("Deutsch", PlayerPrefs.GetString(UITextConstants.LanguageKey));
                KestoEngine.Object.DestroyImmediate(first.gameObject);

                PlayerPrefs.DeleteKey(UITextConstants.LanguageKey);
                UITextCatalog empty = world.MakeCatalog("Empty", null, english);
                Check.Equal("English", empty.activeLanguage, "the default language from the list");
                KestoEngine.Object.DestroyImmediate(empty.gameObject);
                UITextCatalog none = world.MakeCatalog("None");
                Check.Equal(null, none.activeLanguage, "no file at all");
                Check.Equal("title", none.Lookup("title"));
            }
        }

        public static void TestInstanceFindsTheScenesCatalogOrMakesOneKeptAcrossLoads()
        {
            using (var world = new CatalogScene())
            {
                Check.False(UITextCatalog.hasInstance);
                UITextCatalog made = UITextCatalog.instance;
                Check.True(made != null);
                Check.Equal(UITextConstants.CatalogObjectName, made.gameObject.name);
                Check.True(UIKitFrame.IsKeptOnLoad(made.gameObject), "made to survive level loads");
                Check.True(UITextCatalog.instance == made, "the same one again");
                Check.Equal(null, made.activeLanguage, "no language file anywhere");
                KestoEngine.Object.DestroyImmediate(made.gameObject);

                UITextCatalog inScene = world.MakeCatalog("Scene", UIKitTextAssets.Make("English", CatalogScene.English, false));
                UITextCatalog.ResetState();
                Check.True(UITextCatalog.instance == inScene, "found in the scene");
            }
        }

        public static void TestASecondCatalogInANewSceneDestroysItself()
        {
            using (var world = new CatalogScene())
            {
                UIKitFrame.KeepDelayedCalls();
                TextAsset english = UIKitTextAssets.Make("English", CatalogScene.English, false);
                TextAsset deutsch = UIKitTextAssets.Make("Deutsch", CatalogScene.Deutsch, false);
                UITextCatalog first = world.MakeCatalog("First", english, deutsch);
                PlayerPrefs.SetString(UITextConstants.LanguageKey, "Deutsch");
                UITextCatalog second = world.MakeCatalog("Second", deutsch);
                GameObject secondObject = second.gameObject;
                Check.True(UITextCatalog.current == first, "the first stays current");
                Check.Equal("English", first.activeLanguage, "and keeps its language");
                Check.Equal(null, second.activeLanguage, "the second loaded nothing");
                Check.Equal(1, world.below.heard);
                UIKitFrame.RunDelayedCalls();
                Check.True(secondObject == null, "the second's object is destroyed");
                Check.True(first != null && UITextCatalog.current == first);
            }
        }
    }
}
