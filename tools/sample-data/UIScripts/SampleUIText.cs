using KestoEngine;

// The UI sample's texts: three keys translated through the kit's catalog (one with a variant of
// the device's, one in neither language file), the language switched to the other sample
// language, and the keys translated again. A receiver below a screen root logs every language
// change it hears of; the catalog keeps the last choice for the next run.
public class SampleUIText : MonoBehaviour
{
    static readonly string[] kKeys = { "title", "start", "menu.missing" };

    void Start()
    {
        var root = new GameObject("Sample UI Text Root");
        root.layer = SampleUIFrame.UILayer;
        root.AddComponent<UIScreenRoot>();
        var receiver = new GameObject("Sample Language Receiver");
        receiver.layer = SampleUIFrame.UILayer;
        receiver.transform.parent = root.transform;
        receiver.AddComponent<SampleLanguageReceiver>();

        // The first translation makes the catalog, which loads the remembered language.
        LogTexts("start");
        UITextCatalog catalog = UITextCatalog.instance;
        catalog.activeLanguage = catalog.activeLanguage == "Deutsch" ? "English" : "Deutsch";
        LogTexts("switched");
    }

    static void LogTexts(string when)
    {
        string line = "ui text " + when;
        foreach (string key in kKeys)
            line += " " + key + "=" + UITextCatalog.Translate(key);
        Debug.Log(line + " language=" + UITextCatalog.instance.activeLanguage);
    }
}
