using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class UILanguagePickerTests
    {
        static TextAsset Language(string name, string text)
        {
            return UIKitTextAssets.Make(name, System.Text.Encoding.UTF8.GetBytes(text), false);
        }

        static UIDropDownList MakePicker(CatalogScene world, out List<string> reports)
        {
            UIKitFrame.KeepDelayedCalls();
            GameObject go = world.scene.Make("Languages");
            UIDropDownList list = go.AddComponent<UIDropDownList>();
            list.items.Add("kept");
            var heard = new List<string>();
            list.onSelectionChanged = s => heard.Add(s);
            reports = heard;
            go.AddComponent<UILanguagePicker>();
            return list;
        }

        public static void TestItemsFromTheLanguageFilesAndAPickSetsTheLanguage()
        {
            using (var world = new CatalogScene())
            {
                TextAsset english = Language("English", CatalogScene.English);
                TextAsset deutsch = Language("Deutsch", CatalogScene.Deutsch);
                UITextCatalog catalog = world.MakeCatalog("Catalog", english, null, deutsch);
                catalog.activeLanguage = "English";
                List<string> reports;
                UIDropDownList list = MakePicker(world, out reports);
                UIKitFrames.Step(0.02);
                Check.Equal(UIChoiceConstants.LanguagePickedMessage, list.notifyMessage, "started");
                Check.True(UITextCatalog.instance == catalog, "the scene's catalog");
                Check.True(catalog.languageAssets != null, "with its files");
                Check.Equal("English,Deutsch", string.Join(",", list.items.ToArray()), "null entries skipped, order kept");
                Check.Equal("English", string.Join(",", reports.ToArray()), "the current language selected");
                Check.Equal(UIChoiceConstants.LanguagePickedMessage, list.notifyMessage, "the list sends the picker's message");
                Check.True(list.notifyTarget == list.gameObject, "to the picker's object");
                list.selection = "Deutsch";
                Check.Equal("Deutsch", catalog.activeLanguage, "the pick loads the language");
                Check.Equal("Titel", UITextCatalog.Translate("title"));
            }
        }

        public static void TestANullLanguageArrayLeavesTheItems()
        {
            using (var world = new CatalogScene())
            {
                world.MakeCatalog("Catalog");
                UITextCatalog.instance.languageAssets = null;
                List<string> reports;
                UIDropDownList list = MakePicker(world, out reports);
                UIKitFrames.Step(0.02);
                Check.Equal("kept", string.Join(",", list.items.ToArray()), "the list keeps its items");
                Check.Equal(0, reports.Count, "and its selection");
            }
        }
    }
}
