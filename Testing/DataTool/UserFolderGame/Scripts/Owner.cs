using System.IO;
using KestoEngine;

// Says what it finds in its user folders (a file in its documents, one in its caches, two of its
// preferences), leaves its own mark there and quits: "owner: NAME finds file=... cache=...
// pref=... starts=N", then "owner: NAME documents=PATH".
public class Owner : MonoBehaviour
{
    public string owner = "";

    static string Read(string path)
    {
        return File.Exists(path) ? File.ReadAllText(path) : "none";
    }

    void Start()
    {
        string file = Path.Combine(Application.persistentDataPath, "owner.txt");
        string cache = Path.Combine(Application.temporaryCachePath, "owner.txt");
        int starts = PlayerPrefs.GetInt("starts", 0);
        Debug.Log("owner: " + owner + " finds file=" + Read(file) + " cache=" + Read(cache)
            + " pref=" + PlayerPrefs.GetString("owner", "none") + " starts=" + starts);
        File.WriteAllText(file, owner);
        File.WriteAllText(cache, owner);
        PlayerPrefs.SetString("owner", owner);
        PlayerPrefs.SetInt("starts", starts + 1);
        PlayerPrefs.Save();
        Debug.Log("owner: " + owner + " documents=" + Application.persistentDataPath);
        Application.Quit();
    }
}
