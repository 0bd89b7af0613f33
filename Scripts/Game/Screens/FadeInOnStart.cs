using KestoEngine;

// Opens the scene from white through the fader on the same object.
public class FadeInOnStart : MonoBehaviour
{
    public ScreenFader fader;

    void Start()
    {
        fader = gameObject.GetComponent<ScreenFader>();
        fader.FadeFromWhite();
    }
}
