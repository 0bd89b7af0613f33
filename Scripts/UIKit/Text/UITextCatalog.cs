using System;
using System.Collections.Generic;
using KestoEngine;

// The kit's language table: one catalog that survives level loads, holding the texts of the
// current language, read from a language file (key = value lines) when the language changes.
// The choice is kept in the player preferences, and every screen root hears of a change.
public class UITextCatalog : MonoBehaviour
{
    public static UITextCatalog current;

    // The language used when the player has not chosen one; follows every language set.
    public string defaultLanguage = UITextConstants.DefaultLanguage;
    // The scene's language files; a file's asset name is its language name.
    public TextAsset[] languageAssets;

    Dictionary<string, string> mEntries = new Dictionary<string, string>(StringComparer.Ordinal);
    string mLanguageName;

    public static bool hasInstance { get { return current != null; } }

    // The catalog of the scene, or a new one on an object of its own that survives level loads.
    public static UITextCatalog instance
    {
        get
        {
            if (current == null)
                current = FindObjectOfType(typeof(UITextCatalog)) as UITextCatalog;
            if (current == null)
            {
                GameObject go = new GameObject(UITextConstants.CatalogObjectName);
                DontDestroyOnLoad(go);
                current = go.AddComponent<UITextCatalog>();
            }
            return current;
        }
    }

    public string activeLanguage
    {
        get { return mLanguageName; }
        set
        {
            if (string.Equals(value, mLanguageName, StringComparison.Ordinal))
                return;
            defaultLanguage = value;
            if (!string.IsNullOrEmpty(value))
            {
                if (languageAssets != null)
                {
                    for (int i = 0; i < languageAssets.Length; ++i)
                    {
                        TextAsset asset = languageAssets[i];
                        if (asset != null && string.Equals(asset.name, value, StringComparison.Ordinal))
                        {
                            Load(asset);
                            return;
                        }
                    }
                }
                TextAsset resource = Resources.Load(value, typeof(TextAsset)) as TextAsset;
                if (resource != null)
                {
                    Load(resource);
                    return;
                }
            }
            mEntries = new Dictionary<string, string>(StringComparer.Ordinal);
            PlayerPrefs.DeleteKey(UITextConstants.LanguageKey);
        }
    }

    // Makes the file's language the current one, remembers it and tells the screen roots.
    public void Load(TextAsset asset)
    {
        if (asset == null)
            return;
        mLanguageName = asset.name;
        // Throws when the store refuses, before the texts are replaced.
        PlayerPrefs.SetString(UITextConstants.LanguageKey, mLanguageName);
        mEntries = new UITextReader(asset).ReadDictionary();
        UIScreenRoot.Broadcast(UITextConstants.LanguageChangedMessage, this);
    }

    // The text of key + suffix, else of key, else the key itself.
    public string Lookup(string key)
    {
        if (key == null)
            return null;
        string text;
        if (mEntries.TryGetValue(key + UITextConstants.LookupSuffix, out text))
            return text;
        if (mEntries.TryGetValue(key, out text))
            return text;
        return key;
    }

    public static string Translate(string key)
    {
        UITextCatalog catalog = instance;
        return catalog != null ? catalog.Lookup(key) : key;
    }

    void Awake()
    {
        if (current != null && current != this)
        {
            Destroy(gameObject);
            return;
        }
        current = this;
        DontDestroyOnLoad(gameObject);
        activeLanguage = PlayerPrefs.GetString(UITextConstants.LanguageKey, defaultLanguage);
        if (string.IsNullOrEmpty(mLanguageName) && languageAssets != null && languageAssets.Length > 0 && languageAssets[0] != null)
            activeLanguage = languageAssets[0].name;
    }

    void OnEnable()
    {
        if (current == null)
            current = this;
    }

    void OnDestroy()
    {
        if (current == this)
            current = null;
    }

    // The static state as the class starts with it (tests start from it too).
    internal static void ResetState()
    {
        current = null;
    }
}
