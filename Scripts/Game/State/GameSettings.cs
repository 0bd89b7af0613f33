using System;
using System.IO;
using KestoEngine;

// The game's settings resource: lines of "key=value" (blank lines and lines starting with '#'
// ignored). Read once, on first use; a missing resource or key keeps the default below.
public static class GameSettings
{
    public const string ResourceName = "GameSettings";
    public const string PassPhraseKey = "savePassPhrase";
    public const string SaltKey = "saveSalt";
    public const string SaveNameKey = "saveName";
    public const string ReportUrlKey = "reportUrl";
    public const string ClipBundleUrlKey = "clipBundleUrl";
    public const string ReportMethodKey = "reportMethod";

    public static string savePassPhrase = "kesto-sample-save";
    public static string saveSalt = "kesto-sample-salt";
    public static string saveName = "save";
    // Network addresses are empty by default: nothing is contacted unless a build sets one.
    public static string reportUrl = "";
    public static string clipBundleUrl = "";
    // The play-log request's method.
    public static string reportMethod = "GET";

    static GameSettings()
    {
        TextAsset asset = Resources.Load(ResourceName) as TextAsset;
        if (asset != null)
            Apply(asset.text);
    }

    // Reads the settings text over the current values (the values are never logged).
    public static void Apply(string text)
    {
        using (StringReader reader = new StringReader(text))
        {
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                line = line.Trim();
                int equals = line.IndexOf('=');
                if (line.Length == 0 || line[0] == '#' || equals <= 0)
                    continue;
                string key = line.Substring(0, equals).Trim();
                string value = line.Substring(equals + 1).Trim();
                switch (key)
                {
                    case PassPhraseKey: savePassPhrase = value; break;
                    case SaltKey: saveSalt = value; break;
                    case SaveNameKey: saveName = value; break;
                    case ReportUrlKey: reportUrl = value; break;
                    case ClipBundleUrlKey: clipBundleUrl = value; break;
                    case ReportMethodKey: reportMethod = value; break;
                }
            }
        }
    }
}
