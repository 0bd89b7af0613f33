using KestoEngine;

// Fills the drop-down list on this object with the catalog's languages, shows the current one
// and makes the picked one current.
public class UILanguagePicker : MonoBehaviour
{
    UIDropDownList dropDown;

    void Start()
    {
        dropDown = GetComponent<UIDropDownList>();
        Refresh();
        if (dropDown != null)
        {
            dropDown.notifyTarget = gameObject;
            dropDown.notifyMessage = UIChoiceConstants.LanguagePickedMessage;
        }
    }

    public void Refresh()
    {
        if (dropDown == null)
            return;
        UITextCatalog catalog = UITextCatalog.instance;
        if (catalog == null || catalog.languageAssets == null)
            return;
        dropDown.items.Clear();
        int count = catalog.languageAssets.Length;
        for (int i = 0; i < count; ++i)
        {
            TextAsset asset = catalog.languageAssets[i];
            if (asset != null)
                dropDown.items.Add(asset.name);
        }
        dropDown.selection = catalog.activeLanguage;
    }

    void OnLanguagePicked(string language)
    {
        UITextCatalog catalog = UITextCatalog.instance;
        if (catalog != null)
            catalog.activeLanguage = language;
    }
}
