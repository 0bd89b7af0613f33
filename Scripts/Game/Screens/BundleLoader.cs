using System.Collections;
using KestoEngine;

// Loads one asset bundle through the versioned download cache (version 1) on its first frame and
// puts an instance of the bundle's main game object into the scene. The address is scene data;
// without one nothing is contacted.
public class BundleLoader : MonoBehaviour
{
    public const string AssetName = "main";

    public string bundleUrl = "";
    public WWW download;
    public int state;

    void Start()
    {
        Debug.Log(bundleUrl);
    }

    void Update()
    {
        if (state == 0)
            StartDownload(AssetName);
    }

    public void StartDownload(string assetName)
    {
        state = 1;
        if (string.IsNullOrEmpty(bundleUrl))
            return;
        download = WWW.LoadFromCacheOrDownload(bundleUrl, 1);
        StartCoroutine(WaitForBundle());
    }

    IEnumerator WaitForBundle()
    {
        Debug.Log(SoundManager.LoadingText + bundleUrl);
        yield return download;
        Debug.Log(SoundManager.LoadedText + bundleUrl);
        GameObject clone = (GameObject)Object.Instantiate(download.assetBundle.mainAsset);
        Debug.Log(clone);
    }
}
