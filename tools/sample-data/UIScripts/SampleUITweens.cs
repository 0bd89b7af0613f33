using System.Globalization;
using KestoEngine;

// The UI sample's moving widgets, under a screen root of their own (fixed height 960: one unit a
// pixel from the screen's centre, y up), at 50 frames a second:
// - a 40 x 40 Red sprite anchored by its top-right corner to the UI camera's UpperRight;
// - a Violet bar 20 high on y -460, stretched to the camera's width;
// - a Dial sprite on (0, 390) run by UIScaleTween.StartOn (40 to 80) and UIAlphaTween.StartOn
//   (0 to 1) over 0.1 s on scaled time;
// - a Tile sprite pulled by SpringPosition.StartOn from (-280, 390) to (-200, 390) at stiffness
//   1000, which arrives in its first frame of motion and reports it here;
// - a sprite on (200, 390) played once by UISpriteFrameAnimation over "Step a1", "Step a10" and
//   "Step a2" (the Red, Violet and Cyan cells) at 60 a second: one frame an update.
// Each of the first twelve frames logs the tweened scale and alpha, the spring's place and the
// frame shown; all settle before frame 10.
public class SampleUITweens : MonoBehaviour
{
    public const int UILayer = 8;

    UISpriteWidget mAnchored;
    UISpriteWidget mBar;
    UISpriteWidget mPulsed;
    UISpriteWidget mSprung;
    UISpriteWidget mFlipped;
    Camera mCamera;
    int mFrame;

    static UISpriteAtlas.Sprite Cell(string name, float x, float y, float size)
    {
        var s = new UISpriteAtlas.Sprite();
        s.name = name;
        s.outerRect = new Rect(x, y, size, size);
        s.innerRect = s.outerRect;
        return s;
    }

    static UISpriteWidget Place(GameObject panel, UISpriteAtlas atlas, string name, string sprite, Vector3 position, Vector3 scale)
    {
        UISpriteWidget widget = UITools.CreateWidget<UISpriteWidget>(panel);
        widget.name = name;
        widget.atlas = atlas;
        widget.spriteName = sprite;
        widget.transform.localPosition = position;
        widget.transform.localScale = scale;
        return widget;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        Texture cells = Resources.Load("ui/sample atlas") as Texture;
        if (cells == null)
        {
            Debug.LogError("ui tween: the sample atlas texture is missing");
            return;
        }
        var root = new GameObject("Sample UI Motion Root");
        root.layer = UILayer;
        UIScreenRoot screenRoot = root.AddComponent<UIScreenRoot>();
        screenRoot.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
        screenRoot.fixedHeight = 960;
        GameObject panel = UITools.CreateChild(root);
        panel.name = "Sample UI Motion";
        panel.AddComponent<UIWidgetPanel>();

        var material = new Material(Shader.Find("Kesto UI/Vertex Color"));
        material.name = "Sample UI Motion Atlas";
        material.mainTexture = cells;
        UISpriteAtlas atlas = new GameObject("Sample UI Motion Atlas").AddComponent<UISpriteAtlas>();
        atlas.material = material;
        atlas.spriteList.Add(Cell("Red", 0, 0, 32));
        atlas.spriteList.Add(Cell("Tile", 96, 0, 32));
        atlas.spriteList.Add(Cell("Dial", 0, 64, 64));
        atlas.spriteList.Add(Cell("Violet", 64, 64, 32));
        atlas.spriteList.Add(Cell("Step a1", 0, 0, 32));
        atlas.spriteList.Add(Cell("Step a10", 64, 64, 32));
        atlas.spriteList.Add(Cell("Step a2", 96, 64, 32));

        mAnchored = Place(panel, atlas, "Sample Anchored", "Red", Vector3.zero, new Vector3(40f, 40f, 1f));
        mAnchored.pivot = UIWidget.PivotPoint.TopRight;
        mAnchored.gameObject.AddComponent<UIScreenAnchor>().anchorSide = UIScreenAnchor.AnchorSide.UpperRight;

        mBar = Place(panel, atlas, "Sample Bar", "Violet", new Vector3(0f, -460f, 0f), new Vector3(1f, 20f, 1f));
        mBar.gameObject.AddComponent<UIScreenStretch>().stretchMode = UIScreenStretch.Mode.Width;

        mPulsed = Place(panel, atlas, "Sample Pulse", "Dial", new Vector3(0f, 390f, 0f), new Vector3(40f, 40f, 1f));
        mPulsed.alpha = 0f;
        UIScaleTween grow = UIScaleTween.StartOn(mPulsed.gameObject, 0.1f, new Vector3(80f, 80f, 1f));
        grow.useRealTime = false;
        UIAlphaTween fade = UIAlphaTween.StartOn(mPulsed.gameObject, 0.1f, 1f);
        fade.useRealTime = false;

        mSprung = Place(panel, atlas, "Sample Spring", "Tile", new Vector3(-280f, 390f, 0f), new Vector3(40f, 40f, 1f));
        SpringPosition spring = SpringPosition.StartOn(mSprung.gameObject, new Vector3(-200f, 390f, 0f), 1000f);
        spring.finishReceiver = gameObject;
        spring.finishMessage = "OnSpringArrived";

        mFlipped = Place(panel, atlas, "Sample Frames", "Step a1", new Vector3(200f, 390f, 0f), Vector3.one);
        mFlipped.SnapToPixels();
        UISpriteFrameAnimation frames = mFlipped.gameObject.AddComponent<UISpriteFrameAnimation>();
        frames.framePrefix = "Step a";
        frames.frameRate = 60;
        frames.loop = false;
        mCamera = UITools.CameraForLayer(UILayer);
        Debug.Log("ui tween start frames=" + string.Join(",", frames.framePrefix == "Step a" ? FrameNames(atlas) : new string[0]));
    }

    static string[] FrameNames(UISpriteAtlas atlas)
    {
        var names = new System.Collections.Generic.List<string>();
        foreach (UISpriteAtlas.Sprite s in atlas.spriteList)
            if (s.name.StartsWith("Step a"))
                names.Add(s.name);
        names.Sort();
        return names.ToArray();
    }

    void LateUpdate()
    {
        if (mPulsed == null || ++mFrame > 12)
            return;
        Vector3 corner = mCamera != null ? mCamera.WorldToScreenPoint(mAnchored.transform.position) : Vector3.zero;
        Debug.Log("ui tween frame=" + mFrame + " scale=" + Format(mPulsed.transform.localScale.x) + " alpha=" + Format(mPulsed.alpha)
            + " spring=" + Format(mSprung.transform.localPosition.x) + " sprite=" + mFlipped.spriteName
            + " anchor=" + Format(corner.x) + "," + Format(corner.y) + " bar=" + Format(mBar.transform.localScale.x));
    }

    void OnSpringArrived(SpringPosition spring)
    {
        Debug.Log("ui tween spring arrived x=" + Format(spring.transform.localPosition.x) + " frame=" + (mFrame + 1));
    }

    static string Format(float value)
    {
        return value.ToString("0.0000", CultureInfo.InvariantCulture);
    }
}
