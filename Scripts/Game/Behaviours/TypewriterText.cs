using KestoEngine;

// Types its label's text out letter by letter at charsPerSecond, pausing four times as long
// after a sentence end or a line break; it removes itself when the whole text shows.
public class TypewriterText : MonoBehaviour
{
    public UILabelWidget label;
    public string fullText;
    public int charsPerSecond = 40;
    public int shownCount;
    public float nextCharTime;

    void Update()
    {
        if (label == null)
        {
            label = GetComponent<UILabelWidget>();
            label.parseMarkup = false;
            label.symbolTint = UITextFont.SymbolTint.Off;
            // Without a font nothing prints: the text is typed unwrapped.
            fullText = label.textFont == null ? label.text
                : label.textFont.WrapToWidth(label.text, label.wrapWidth / label.ownTransform.localScale.x, label.lineLimit,
                    false, UITextFont.SymbolTint.Off);
        }
        if (shownCount < fullText.Length)
        {
            if (nextCharTime <= Time.time)
            {
                charsPerSecond = Mathf.Max(1, charsPerSecond);
                float delay = 1f / charsPerSecond;
                char c = fullText[shownCount];
                if (c == '.' || c == '\n' || c == '!' || c == '?')
                    delay *= 4f;
                nextCharTime = Time.time + delay;
                ++shownCount;
                label.text = fullText.Substring(0, shownCount);
            }
        }
        else
        {
            Destroy(this);
        }
    }
}
