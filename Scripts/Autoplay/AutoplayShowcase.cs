using System.Collections;
using System.Globalization;
using KestoEngine;

// The showcase scenario: the static page's showcase of the small scene behaviours, the scene
// button to home and the level button to the level "Showcase".
public class AutoplayShowcase : MonoBehaviour
{
    public const string LevelShot = "showcase-level.png";
    // The level's bundle holds this object; its loader instantiates a clone.
    const string BundledClone = "ShowcaseBundled(Clone)";

    Autoplay driver;
    bool failed;

    static string F1(float value)
    {
        return value.ToString("0.0", CultureInfo.InvariantCulture);
    }

    GameObject Part(string path)
    {
        Transform t = GameObject.Find(GameNames.ShowcasePage).transform.Find(GameNames.ShowcaseRoot + "/" + path);
        return t != null ? t.gameObject : null;
    }

    IEnumerator Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            yield return null;
    }

    IEnumerator WaitUntil(string step, System.Func<bool> done)
    {
        float start = Time.time;
        while (!done())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                driver.Fail(step, step);
                yield break;
            }
            yield return null;
        }
    }

    public IEnumerator Run(Autoplay autoplay)
    {
        driver = autoplay;
        GameObject.Find("StaticPageScene").AddComponent<AutoplayPageProbe>();
        GameObject.Find("HomeScene").AddComponent<AutoplayPageProbe>();
        SceneSwitcher.GetSceneSwitcher().SwitchScene("staticPage", "OpenShowcase", "");
        yield return StartCoroutine(Frames(2));
        GameObject showcase = GameObject.Find(GameNames.ShowcasePage).transform.Find(GameNames.ShowcaseRoot).gameObject;
        showcase.SetActive(true);
        yield return StartCoroutine(Frames(2));
        Autoplay.Log("showcase second=" + Part("Panels/PanelSecond").activeSelf + " first=" + Part("Panels/PanelFirst").activeSelf);

        // The close panel's click, the first panel.
        GameObject closer = Part("ClosePanel");
        closer.SendMessage(closer.GetComponent<UIMessageOnEvent>().messageName);
        Part("Panels").SendMessage("ShowFirst");
        yield return null;
        Autoplay.Log("closed=" + (Part("ClosePanel") == null) + " first=" + Part("Panels/PanelFirst").activeSelf);

        // The followers' parent moved and a window slid: one frame later they trail and tilt.
        Part("FollowParent").transform.position = new Vector3(100f, 0f, 0f);
        Part("Window").transform.position = new Vector3(0.5f, 0f, 0f);
        yield return null;
        float yaw = Part("Window").transform.localRotation.eulerAngles.y;
        Autoplay.Log("followers late=" + F1(Part("FollowParent/Follower").transform.position.x)
            + " real=" + F1(Part("FollowParent/RealTimeFollower").transform.position.x)
            + " tilt=" + F1(Part("Window").GetComponent<WindowTiltByMotion>().angle)
            + " yaw=" + F1(yaw > 180f ? yaw - 360f : yaw));

        // A destroy 2 s later.
        float start = Time.realtimeSinceStartup;
        GameObject later = Part("DestroyLater");
        UpdateManager.DestroyLater(later, 2f);
        yield return StartCoroutine(WaitUntil("destroy later", () => later == null));
        if (failed)
            yield break;
        Autoplay.Log("destroyed after " + F1(Time.realtimeSinceStartup - start) + " s");
        ScrollingBackdrop backdrop = Part("Backdrop").GetComponent<ScrollingBackdrop>();
        Autoplay.Log("backdrop a=" + F1(backdrop.tileA.transform.localPosition.x) + " b=" + F1(backdrop.tileB.transform.localPosition.x));

        // The scene button to home.
        Part("HomeButton").SendMessage("OnClicked");
        yield return StartCoroutine(Frames(2));

        // The level button to the showcase level; the driver stays.
        DontDestroyOnLoad(gameObject);
        Part("LevelButton").SendMessage("OnUiClick");
        yield return StartCoroutine(WaitUntil("level " + GameNames.ShowcaseLevel, () => GameObject.Find("ShowcaseLevel") != null));
        if (failed)
            yield break;
        yield return StartCoroutine(Frames(2));
        BundleLoader loader = GameObject.Find("ShowcaseLevel/BundleLoader").GetComponent<BundleLoader>();
        Autoplay.Log("level " + GameNames.ShowcaseLevel + " bundle state=" + loader.state);
        // The bundle's object, when the data has an address for it.
        if (!string.IsNullOrEmpty(loader.bundleUrl))
        {
            GameObject bundled = null;
            yield return StartCoroutine(WaitUntil("bundle", () => (bundled = GameObject.Find(BundledClone)) != null));
            if (failed)
                yield break;
            Autoplay.Log("bundle object " + bundled.name + " children=" + bundled.transform.childCount
                + " cached=" + Caching.IsVersionCached(loader.bundleUrl, 1));
        }
        // The downloaded picture, when the data has an address for it.
        TextureDownloader picture = GameObject.Find("ShowcaseLevel/LevelPanel/TextureDownloader").GetComponent<TextureDownloader>();
        if (!string.IsNullOrEmpty(picture.url))
        {
            yield return StartCoroutine(WaitUntil("texture", () => picture.texture != null));
            if (failed)
                yield break;
            yield return StartCoroutine(Frames(2));
            Vector3 scale = picture.transform.localScale;
            Autoplay.Log("texture " + picture.texture.width + "x" + picture.texture.height + " scale=" + F1(scale.x) + "," + F1(scale.y)
                + " shader=" + picture.material.shader.name);
            Application.CaptureScreenshot(LevelShot);
            yield return StartCoroutine(Frames(2));
        }
        else
        {
            Autoplay.Log("texture none");
        }
        QualitySettings.SetQualityLevel(2);
        yield return StartCoroutine(Frames(2));
        Autoplay.Log("lod=" + Shader.globalMaximumLOD);
    }
}
