using KestoEngine;

// Put by the driver on scene script objects: logs the page messages the switcher's scene
// delivers, so a scenario sees that a switch reached its scene.
public class AutoplayPageProbe : MonoBehaviour
{
    void OpenDefault()
    {
        Autoplay.Log("scene " + name.Substring(0, name.Length - GameNames.SceneSuffix.Length));
    }

    void OpenShowcase()
    {
        Autoplay.Log("page " + name + " OpenShowcase");
    }
}
