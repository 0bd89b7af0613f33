using KestoEngine;

// The first-play introduction's words: the label shows the text of the page the screen has
// reached (its `step`), none past the last.
public class IntroPageText : MonoBehaviour
{
    public IntroScreen screen;
    public UILabelWidget label;
    public string[] texts = new string[0];
    int shown = -1;

    void Update()
    {
        if (screen == null || label == null || screen.step == shown)
            return;
        shown = screen.step;
        label.text = shown >= 0 && shown < texts.Length ? texts[shown] : "";
    }
}
