using KestoEngine;

// Shows the assets the content made from files: the picture through the GUI, a label in the
// content's font, the sound; logs what they hold, then goes to the second scene.
public class Shows : MonoBehaviour
{
    public Texture2D picture;
    public Texture2D greyPicture;
    public Texture2D opaquePicture;
    public Texture2D photo;
    public Font font;
    public AudioClip clip;
    public AudioClip oggClip;
    public AudioClip mp3Clip;
    public UITextFont bakedFont;
    public UISpriteAtlas atlas;
    GUIStyle style;
    int frame;

    static string Describe(Texture2D texture)
    {
        return texture == null ? "null" : texture.name + " " + texture.width + "x" + texture.height + " " + texture.format +
            " mipmaps " + texture.mipmapCount + " filter " + texture.filterMode + " wrap " + texture.wrapMode;
    }

    static string Describe(AudioClip clip)
    {
        return clip == null ? "null" : clip.name + " " + clip.frequency + " Hz " + clip.channels + " channel " + clip.length.ToString("0.00") + " s";
    }

    static string Rgba(Color c)
    {
        return Mathf.RoundToInt(c.r * 255f) + "," + Mathf.RoundToInt(c.g * 255f) + "," + Mathf.RoundToInt(c.b * 255f) + "," + Mathf.RoundToInt(c.a * 255f);
    }

    void Start()
    {
        Debug.Log("assets: picture " + Describe(picture));
        Debug.Log("assets: grey " + Describe(greyPicture));
        Debug.Log("assets: opaque " + Describe(opaquePicture));
        Debug.Log("assets: photo " + Describe(photo));
        // Rows count from the bottom: the image's top left quarter is red.
        Debug.Log("assets: pixels top left " + Rgba(picture.GetPixel(0, 3)) + " top right " + Rgba(picture.GetPixel(3, 3)) +
            " bottom left " + Rgba(picture.GetPixel(0, 0)) + " bottom right " + Rgba(picture.GetPixel(3, 0)));
        Debug.Log("assets: font " + (font != null ? font.name + " family " + (font.fontNames.Length > 0 ? font.fontNames[0] : "-") + " has K " + font.HasCharacter('K') : "null"));
        Debug.Log("assets: clip " + Describe(clip));
        Debug.Log("assets: compressed clips " + Describe(oggClip) + ", " + Describe(mp3Clip));
        Animation animation = GameObject.Find("Slider").GetComponent<Animation>();
        Debug.Log("assets: animation clip " + (animation.clip != null ? animation.clip.name + " length " + animation.clip.length.ToString("0.00") : "null") +
            " playing " + animation.IsPlaying("Slide"));
        MakeLabels();
        AudioSource source = gameObject.AddComponent<AudioSource>();
        source.clip = clip;
        source.Play();
    }

    // The UI kit's labels, a pixel a unit from the screen's centre: the baked font's on the left,
    // the file's dynamic font's on the right, both centred on the row 420 pixels from the top.
    void MakeLabels()
    {
        GameObject root = new GameObject("UI Root");
        root.layer = 8;
        UIScreenRoot screenRoot = root.AddComponent<UIScreenRoot>();
        screenRoot.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
        screenRoot.fixedHeight = 960;
        GameObject panel = UITools.CreateChild(root);
        panel.name = "Labels";
        panel.AddComponent<UIWidgetPanel>();
        BMGlyph k = bakedFont.glyphData.GetGlyph('K');
        Debug.Log("assets: baked font glyphs " + bakedFont.glyphData.glyphCount + " size " + bakedFont.glyphData.charSize +
            " base " + bakedFont.glyphData.baseOffset + " K top " + (k != null ? k.offsetY : -1) + " height " + (k != null ? k.height : -1) +
            " kerning AV " + (bakedFont.glyphData.GetGlyph('V') != null ? bakedFont.glyphData.GetGlyph('V').GetKerning('A') : 0));
        MakeLabel(panel, "Baked Label", bakedFont, -280f);
        UITextFont dynamicFont = new GameObject("Dynamic Font").AddComponent<UITextFont>();
        dynamicFont.systemFont = font;
        dynamicFont.systemFontSize = 32;
        MakeLabel(panel, "Dynamic Label", dynamicFont, 40f);

        // The atlas's sprites below them, on the row 520 pixels from the top.
        Texture atlasTexture = atlas.material != null ? atlas.material.mainTexture : null;
        Debug.Log("assets: atlas sprites " + string.Join(",", atlas.ListSpriteNames().ToArray()) + " texture " +
            (atlasTexture != null ? atlasTexture.width + "x" + atlasTexture.height : "none"));
        MakeSprite(panel, "dot", -40f, 60f);
        MakeSprite(panel, "bar", 60f, 120f);
    }

    void MakeSprite(GameObject panel, string name, float x, float width)
    {
        UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(panel);
        sprite.name = name;
        sprite.atlas = atlas;
        sprite.spriteName = name;
        sprite.transform.localPosition = new Vector3(x, -40f, 0f);
        sprite.transform.localScale = new Vector3(width, 60f, 1f);
    }

    static void MakeLabel(GameObject panel, string name, UITextFont textFont, float x)
    {
        UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel);
        label.name = name;
        label.textFont = textFont;
        label.pivot = UIWidget.PivotPoint.Left;
        label.transform.localPosition = new Vector3(x, 60f, 0f);
        label.text = "Kesto";
        label.SnapToPixels();
    }

    void Update()
    {
        if (++frame == 6)
            Debug.Log("assets: slider moved " + (GameObject.Find("Slider").transform.localPosition.x > 0f));
        if (frame == 12)
            Application.LoadLevel(1);
    }

    void OnGUI()
    {
        if (style == null)
        {
            style = new GUIStyle();
            style.font = font;
            style.fontSize = 48;
            style.normal.textColor = Color.white;
        }
        GUI.DrawTexture(new Rect(40f, 40f, 160f, 160f), picture);
        GUI.Label(new Rect(40f, 260f, 400f, 80f), "Kesto", style);
    }
}
