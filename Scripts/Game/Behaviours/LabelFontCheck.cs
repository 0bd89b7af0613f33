using KestoEngine;

// Says once, at start-up, when the labels' font did not come with the data folder: the pages
// still open, their labels print nothing.
public class LabelFontCheck : MonoBehaviour
{
    public const string MissingText = "game: the labels' font is missing from the data folder: pages show no text";

    public UITextFont font;

    void Start()
    {
        if (font == null)
            Debug.LogError(MissingText);
    }
}
