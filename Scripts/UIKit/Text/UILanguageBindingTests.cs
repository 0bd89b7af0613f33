using KestoEngine;

namespace KestoEngineTests
{
    public class UILanguageBindingTests
    {
        public static void TestTheKeyComesFromTheLabelOnceAndFollowsTheLanguage()
        {
            using (var world = new CatalogScene())
            {
                TextAsset english = UIKitTextAssets.Make("English", CatalogScene.English, false);
                TextAsset deutsch = UIKitTextAssets.Make("Deutsch", CatalogScene.Deutsch, false);
                UITextCatalog catalog = world.MakeCatalog("Catalog", english, deutsch);
                UIWidgetPanel panel = world.scene.MakePanel("Panel");
                panel.gameObject.AddComponent<UIScreenRoot>();
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
                label.text = "title";
                UILanguageBinding binding = label.gameObject.AddComponent<UILanguageBinding>();
                binding.SendMessage("OnEnable");
                Check.Equal("title", label.text, "enabling before the start does nothing");
                binding.SendMessage("Start");
                Check.Equal("Title", label.text);
                Check.Equal("title", binding.key, "the key taken from the label");
                Check.Equal("English", binding.appliedLanguage);

                catalog.activeLanguage = "Deutsch";
                Check.Equal("Titel", label.text, "the broadcast reaches the binding below the root");

                UILabelWidget missing = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
                missing.text = "menu.missing";
                UILanguageBinding other = missing.gameObject.AddComponent<UILanguageBinding>();
                other.SendMessage("Start");
                Check.Equal("menu.missing", missing.text, "a missing translation shows the key");
            }
        }

        public static void TestAnEntrysLabelGetsTheDefaultText()
        {
            using (var world = new CatalogScene())
            {
                TextAsset english = UIKitTextAssets.Make("English", CatalogScene.English, false);
                world.MakeCatalog("Catalog", english);
                GameObject host = world.scene.Make("Entry");
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(host);
                label.text = "start";
                UITextEntry entry = host.AddComponent<UITextEntry>();
                Check.Equal("", entry.text);
                UILanguageBinding binding = label.gameObject.AddComponent<UILanguageBinding>();
                binding.SendMessage("Start");
                Check.Equal("Tap to start", entry.defaultText, "the mobile form, as the entry's default");
                Check.Equal("Tap to start", label.text, "shown while the old default was");
            }
        }
    }
}
