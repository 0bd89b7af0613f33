using KestoEngine;

// Writes the translation of a key into the label (or the default text of its entry) or the
// sprite name of the widget beside it, at start and on every language change.
public class UILanguageBinding : MonoBehaviour
{
    public string key;
    string mAppliedLanguage;
    bool mStarted = false;

    public string appliedLanguage { get { return mAppliedLanguage; } }

    void OnLanguageChanged(UITextCatalog catalog)
    {
        if (catalog != null && catalog.activeLanguage != mAppliedLanguage)
            Apply();
    }

    void OnEnable()
    {
        if (mStarted && UITextCatalog.instance != null)
            Apply();
    }

    void Start()
    {
        mStarted = true;
        if (UITextCatalog.instance != null)
            Apply();
    }

    void Apply()
    {
        UITextCatalog catalog = UITextCatalog.instance;
        UIWidget w = GetComponent<UIWidget>();
        UILabelWidget label = w as UILabelWidget;
        UISpriteWidget sprite = w as UISpriteWidget;
        if (string.IsNullOrEmpty(mAppliedLanguage) && string.IsNullOrEmpty(key) && label != null)
            key = label.text;
        string value = string.IsNullOrEmpty(key) ? "" : UITextCatalog.Translate(key);
        if (label != null)
        {
            UITextEntry entry = UITools.FindUpwards<UITextEntry>(label.gameObject);
            if (entry != null && entry.label == label)
                entry.defaultText = value;
            else
                label.text = value;
        }
        else if (sprite != null)
        {
            sprite.spriteName = value;
            sprite.SnapToPixels();
        }
        mAppliedLanguage = catalog.activeLanguage;
    }
}
