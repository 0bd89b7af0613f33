using KestoEngine;

// A chat-style entry: the return key focuses it, a submitted line goes to the message log
// without its colour tags and the entry is cleared and let go.
public class ChatInputBox : MonoBehaviour
{
    public const string EvenSample = "[FFFFFF]Sample line";
    public const string OddSample = "[AAAAAA]Another line";
    public const string SampleSeparator = " #";
    public const string SampleEnding = "[-]";

    public UIMessageLog textList;
    public UITextEntry input;
    public bool fillWithSamples;
    public bool ignoreNextEnter;

    void Start()
    {
        input = GetComponent<UITextEntry>();
        if (fillWithSamples && textList != null)
            for (int i = 0; i < 30; ++i)
                textList.Add((i % 2 == 0 ? EvenSample : OddSample) + SampleSeparator + i + SampleEnding);
    }

    void Update()
    {
        if (Input.GetKeyUp(KeyCode.Return))
        {
            if (!ignoreNextEnter && input != null && !input.focused)
                input.focused = true;
            ignoreNextEnter = false;
        }
    }

    void OnUiSubmit()
    {
        if (textList != null)
        {
            string text = UITools.RemoveColorTags(input.text);
            if (!string.IsNullOrEmpty(text))
            {
                textList.Add(text);
                input.text = "";
                input.focused = false;
            }
        }
        ignoreNextEnter = true;
    }
}
