using KestoEngine;

// The UI sample's text, under a screen root of its own (fixed 960: a unit is a pixel from the
// screen's centre, y up). The sample's bitmap font (DejaVu Sans baked by the writer,
// SampleUIGlyphs.cpp; a 16-pixel line) prints an outlined label; the built-in font prints
// another; a chat log shows its newest lines; and this object becomes a kept text entry that a
// tap focuses: on this phone the on-screen keyboard types into it and its Done submits.
public class SampleUILabels : MonoBehaviour
{
    const int UILayer = 8;
    public const string EntryKey = "sample.entry";

    UIMessageLog mLog;
    UIPersistentTextEntry mEntry;
    int mFrame;

    static UILabelWidget MakeLabel(GameObject parent, string name, UITextFont font, Vector3 position, float scale)
    {
        UILabelWidget label = UITools.CreateWidget<UILabelWidget>(parent);
        label.name = name;
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.Left;
        label.transform.localPosition = position;
        label.transform.localScale = new Vector3(scale, scale, 1f);
        return label;
    }

    void Start()
    {
        var root = new GameObject("Sample UI Text Root");
        root.layer = UILayer;
        UIScreenRoot screenRoot = root.AddComponent<UIScreenRoot>();
        screenRoot.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
        screenRoot.fixedHeight = 960;
        GameObject panel = UITools.CreateChild(root);
        panel.name = "Sample UI Text";
        panel.AddComponent<UIWidgetPanel>();

        UITextFont glyphs = SampleBakedFont.Make("Sample Glyph Font", Shader.Find("Kesto UI/Vertex Color"));
        if (glyphs == null)
            return;
        // Two screen pixels a texel; the outline copies lie one texel away.
        // Below the choices' language list, clear of it when it opens.
        UILabelWidget title = MakeLabel(panel, "Sample Outlined Label", glyphs, new Vector3(66f, -396f, 0f), 32f);
        title.text = "kesto";
        title.color = new Color(1f, 1f, 0f, 1f);
        title.effect = UILabelWidget.TextEffect.Outline;
        title.effectTint = new Color(1f, 0f, 0f, 1f);
        Debug.Log("ui label " + title.layoutText + " printed=" + title.quadScale.x + "x" + title.quadScale.y);

        // Fitting by scale from a scale that whole steps down would never leave ends at once,
        // on the largest scale at which one line fits: the font's 16 pixels.
        UILabelWidget fit = MakeLabel(panel, "Sample Fit Label", glyphs, Vector3.zero, 1f);
        fit.lineLimit = 1;
        fit.text = "kesto";
        fit.fitByScaling = true;
        fit.transform.localScale = new Vector3(1e8f, 1e8f, 1f);
        string fitted = fit.layoutText;
        Debug.Log("ui fit from 1e8 scale=" + fit.transform.localScale.x + " text=" + fitted);
        DestroyImmediate(fit.gameObject);

        UITextFont builtin = new GameObject("Sample Built-in Font").AddComponent<UITextFont>();
        builtin.systemFont = (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
        builtin.systemFontSize = 24;
        // Right of the slider's row, above the striped sprites.
        UILabelWidget plain = MakeLabel(panel, "Sample Built-in Label", builtin, new Vector3(130f, 80f, 0f), 1f);
        plain.text = "built-in font";
        plain.SnapToPixels();
        Debug.Log("ui label built-in size=" + builtin.systemFontSize + " scale=" + plain.transform.localScale.x
            + " usable=" + builtin.isUsable + " wide=" + (plain.quadScale.x > 1f));

        UILabelWidget logLabel = MakeLabel(panel, "Sample Log Label", glyphs, new Vector3(-300f, -440f, 0f), 16f);
        logLabel.color = new Color(0.6f, 1f, 0.6f, 1f);
        logLabel.gameObject.SetActive(false);
        mLog = logLabel.gameObject.AddComponent<UIMessageLog>();
        mLog.style = UIMessageLog.Style.Chat;
        mLog.maxHeight = 32f;
        logLabel.gameObject.SetActive(true);
        mLog.Add("log ready");

        // This object is the entry: a box fitted to its label takes the tap.
        gameObject.layer = UILayer;
        transform.parent = panel.transform;
        transform.localPosition = new Vector3(-200f, -390f, 0f);
        transform.localScale = Vector3.one;
        UILabelWidget entryLabel = MakeLabel(gameObject, "Sample Entry Label", glyphs, new Vector3(-90f, 0f, 0f), 16f);
        entryLabel.color = new Color(0.7f, 0.7f, 0.7f, 1f);
        entryLabel.lineLimit = 1;
        entryLabel.wrapWidth = 180;
        entryLabel.text = "name";
        BoxCollider box = UITools.FitBoxCollider(gameObject);
        mEntry = gameObject.AddComponent<UIPersistentTextEntry>();
        mEntry.preferencesKey = EntryKey;
        mEntry.maxLength = 12;
        mEntry.activeColor = Color.white;
        Debug.Log("ui entry box=" + (box != null ? box.size.x + "x" + box.size.y : "none"));
    }

    void Update()
    {
        // The entry loads its text in its own first frame.
        if (++mFrame == 2 && mEntry != null)
            Debug.Log("ui entry start text=" + mEntry.text);
    }

    void OnUiInputChanged(UITextEntry entry)
    {
        Debug.Log("ui entry changed text=" + entry.text);
    }

    void OnUiSubmit(string text)
    {
        Debug.Log("ui entry submit " + text);
        if (mLog != null)
            mLog.Add(text);
    }
}
