using KestoEngine;

// A text entry that keeps its text in the player preferences under a key: loaded at start,
// saved on submit, on every assignment and at shut-down. A password entry keeps nothing.
public class UIPersistentTextEntry : UITextEntry
{
    public const string PasswordNotKeptWarning = "UIPersistentTextEntry: a password entry does not keep its text in the player preferences";
    public const string SaveFailedError = "UIPersistentTextEntry: the text could not be saved: ";

    public string preferencesKey;
    bool mWarned;

    bool keeps
    {
        get
        {
            if (string.IsNullOrEmpty(preferencesKey))
                return false;
            if (isPassword)
            {
                if (!mWarned)
                {
                    mWarned = true;
                    Debug.LogWarning(PasswordNotKeptWarning, this);
                }
                return false;
            }
            return true;
        }
    }

    void Start()
    {
        submitCallback = Save;
        if (keeps && PlayerPrefs.HasKey(preferencesKey))
            text = PlayerPrefs.GetString(preferencesKey);
    }

    void Save(string value)
    {
        if (!keeps)
            return;
        try
        {
            PlayerPrefs.SetString(preferencesKey, value);
        }
        catch (PlayerPrefsWriteException e)
        {
            Debug.LogError(SaveFailedError + e.Message, this);
        }
    }

    void OnDestroy()
    {
        Save(text);
    }

    public override string text
    {
        get { return base.text; }
        set
        {
            base.text = value;
            Save(value);
        }
    }
}
