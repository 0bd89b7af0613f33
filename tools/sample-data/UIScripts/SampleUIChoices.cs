using KestoEngine;

// The UI sample's choice controls, in a panel of their own (one unit a pixel from the centre, y
// up): a five-step slider on the row y = 80, its fill a 400 x 20 quad from x -200 tinted by the
// value, with a thumb; a drop-down list of the catalog's languages on (60, -305), 110 x 20,
// opening below, beside a caption that follows the language. Three lines go to the on-screen
// debug log. The session drags the thumb to three quarters, then picks the list's second entry.
public class SampleUIChoices : MonoBehaviour
{
    const float SliderRow = 80f;
    bool mBuilt;

    void Update()
    {
        if (mBuilt)
            return;
        GameObject atlasObject = GameObject.Find("Sample UI Atlas Copy");
        GameObject root = GameObject.Find("Sample UI Root");
        GameObject fontObject = GameObject.Find("Sample Glyph Font");
        if (atlasObject == null || root == null || fontObject == null)
            return;
        mBuilt = true;
        GameObject panel = UITools.CreateChild(root);
        panel.name = "Sample UI Choices";
        panel.AddComponent<UIWidgetPanel>();
        var material = new Material(Shader.Find("Kesto UI/Vertex Color"));
        material.name = "Sample UI Choices";
        MakeSlider(panel, material);
        MakeLanguageList(panel, atlasObject.GetComponent<UISpriteAtlas>(), fontObject.GetComponent<UITextFont>(), material);
        // Narrower line by line: the overlay's labels stack down the top-left corner.
        UIDebugLog.AddLine("iii");
        UIDebugLog.AddLine("ii");
        UIDebugLog.AddLine("i");
    }

    static SampleQuadWidget Quad(GameObject parent, string name, Material material, Color color, Vector3 position, Vector2 size)
    {
        SampleQuadWidget quad = UITools.CreateWidget<SampleQuadWidget>(parent);
        quad.name = name;
        quad.material = material;
        quad.pivot = UIWidget.PivotPoint.TopLeft;
        quad.color = color;
        quad.transform.localPosition = position;
        quad.transform.localScale = new Vector3(size.x, size.y, 1f);
        return quad;
    }

    void MakeSlider(GameObject panel, Material material)
    {
        GameObject go = UITools.CreateChild(panel);
        go.name = "Sample UI Slider";
        go.transform.localPosition = new Vector3(-200f, SliderRow, 0f);
        SampleQuadWidget fill = Quad(go, "Sample UI Slider Fill", material, Color.white, new Vector3(0f, 10f, 0f), new Vector2(400f, 20f));
        SampleQuadWidget thumb = Quad(go, "Sample UI Slider Thumb", material, new Color(0.9f, 0.9f, 0.9f, 1f), new Vector3(0f, 12f, 0f), new Vector2(8f, 24f));
        UITools.FitBoxCollider(go);
        UITools.FitBoxCollider(thumb.gameObject);
        UISliderControl slider = go.AddComponent<UISliderControl>();
        slider.fillTarget = fill.transform;
        slider.thumb = thumb.transform;
        slider.stepCount = 5;
        slider.notifyTarget = go;
        slider.value = 0.25f;
        go.AddComponent<UISliderTint>().widget = fill;
        go.AddComponent<SampleChoiceLog>();
    }

    void MakeLanguageList(GameObject panel, UISpriteAtlas atlas, UITextFont font, Material material)
    {
        // The current language first, so that the list's second entry is the other one.
        UITextCatalog catalog = UITextCatalog.instance;
        TextAsset english = Resources.Load("english", typeof(TextAsset)) as TextAsset;
        TextAsset deutsch = Resources.Load("deutsch", typeof(TextAsset)) as TextAsset;
        catalog.languageAssets = catalog.activeLanguage == "Deutsch" ? new TextAsset[] { deutsch, english } : new TextAsset[] { english, deutsch };

        GameObject go = UITools.CreateChild(panel);
        go.name = "Sample UI Language List";
        go.transform.localPosition = new Vector3(60f, -305f, 0f);
        Quad(go, "Sample UI Language Face", material, new Color(0.3f, 0.3f, 0.3f, 1f), Vector3.zero, new Vector2(110f, 20f));
        UILabelWidget label = UITools.CreateWidget<UILabelWidget>(go);
        label.name = "Sample UI Language Label";
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.TopLeft;
        label.transform.localPosition = new Vector3(4f, -3f, -1f);
        label.transform.localScale = new Vector3(16f, 16f, 1f);
        UITools.FitBoxCollider(go);
        UIDropDownList list = go.AddComponent<UIDropDownList>();
        list.atlas = atlas;
        list.font = font;
        list.selectionLabel = label;
        list.backgroundSpriteName = "Tile";
        list.highlightSpriteName = "Violet";
        list.openDirection = UIDropDownList.ListPlacement.Below;
        // Half the Tile's two blues, so that the rows' white reads over both.
        list.backgroundColor = new Color(0.5f, 0.5f, 0.5f, 1f);
        list.isLocalized = true;
        go.AddComponent<UILanguagePicker>();
        go.AddComponent<SampleChoiceLog>();

        UILabelWidget caption = UITools.CreateWidget<UILabelWidget>(panel);
        caption.name = "Sample UI Language Caption";
        caption.textFont = font;
        caption.pivot = UIWidget.PivotPoint.TopLeft;
        // Batches of one panel are drawn by the depth of their bounds' centres: the list's rows
        // lie one unit in front of its background, so the caption, of the rows' font, stands
        // in front too and keeps the glyph batch nearer than the atlas batch.
        caption.transform.localPosition = new Vector3(180f, -309f, -2f);
        caption.transform.localScale = new Vector3(16f, 16f, 1f);
        caption.color = new Color(1f, 0.6f, 0.2f, 1f);
        caption.gameObject.AddComponent<UILanguageBinding>().key = "language";
    }
}
