using KestoEngine;

// Shows the assets the content made from files: the picture through the GUI, a label in the
// content's font, the sound; logs what they hold, then goes to the second scene.
public class Shows : MonoBehaviour
{
    public Texture2D picture;
    public Texture2D greyPicture;
    public Texture2D opaquePicture;
    public Font font;
    public AudioClip clip;
    GUIStyle style;
    int frame;

    static string Describe(Texture2D texture)
    {
        return texture == null ? "null" : texture.name + " " + texture.width + "x" + texture.height + " " + texture.format +
            " mipmaps " + texture.mipmapCount + " filter " + texture.filterMode + " wrap " + texture.wrapMode;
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
        // Rows count from the bottom: the image's top left quarter is red.
        Debug.Log("assets: pixels top left " + Rgba(picture.GetPixel(0, 3)) + " top right " + Rgba(picture.GetPixel(3, 3)) +
            " bottom left " + Rgba(picture.GetPixel(0, 0)) + " bottom right " + Rgba(picture.GetPixel(3, 0)));
        Debug.Log("assets: font " + (font != null ? font.name + " family " + (font.fontNames.Length > 0 ? font.fontNames[0] : "-") + " has K " + font.HasCharacter('K') : "null"));
        Debug.Log("assets: clip " + (clip != null ? clip.name + " " + clip.frequency + " Hz " + clip.channels + " channel " + clip.length.ToString("0.00") + " s" : "null"));
        AudioSource source = gameObject.AddComponent<AudioSource>();
        source.clip = clip;
        source.Play();
    }

    void Update()
    {
        if (++frame == 12)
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
