using KestoEngine;

// Hears the catalog's language changes below a screen root.
public class SampleLanguageReceiver : MonoBehaviour
{
    void OnLanguageChanged(UITextCatalog catalog)
    {
        Debug.Log("ui text changed language=" + catalog.activeLanguage + " heard by " + name);
    }
}
