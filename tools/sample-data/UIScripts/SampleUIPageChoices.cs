using KestoEngine;

// The UI sample's choices page, one unit a pixel by the UI camera's screen height (x -320..320,
// y -480..480 from the centre, y up); the session taps each control once, from the top:
//
// - a click activator (grey, (-200, 380)) that shows the Cyan sprite below it (-200, 300);
// - a tween trigger (orange, (0, 380)) that plays the yellow quad's move from (0, 300) to
//   (120, 300) in 0.2 s of game time and reports its end here;
// - a sprite swap button ((200, 380): Red, pressed Violet, disabled Tile) with a sound on its
//   press at pitch 1.25, disabled by this script at frame 60;
// - a five-step volume slider (fill 400 x 20 from (-200, 90)), dragged from full to half;
// - a toggle (-200, -100) whose state a remembered choice keeps for the next run;
// - a quad (150, -250) with offset and rotation feedback, pressed to the end of the run.
public class SampleUIPageChoices : MonoBehaviour
{
    public const int UILayer = 8;
    const string ToggleKey = "sample-page-toggle";

    UISpriteWidget mSwap;
    string mSwapNames = "";
    GameObject mFeedback;
    UIToggleSwitch mToggle;
    bool mSoundLogged;
    int mFrame;

    static UISpriteAtlas.Sprite Cell(string name, float x, float y, float w, float h)
    {
        var s = new UISpriteAtlas.Sprite();
        s.name = name;
        s.outerRect = new Rect(x, y, w, h);
        s.innerRect = new Rect(x, y, w, h);
        return s;
    }

    // The pivot is set first: setting it later keeps the quad where it was drawn.
    static SampleQuadWidget Quad(GameObject parent, string name, Material material, Color color, Vector3 position, Vector2 size,
        UIWidget.PivotPoint pivot = UIWidget.PivotPoint.Center)
    {
        return Quad<SampleQuadWidget>(parent, name, material, color, position, size, pivot);
    }

    static T Quad<T>(GameObject parent, string name, Material material, Color color, Vector3 position, Vector2 size,
        UIWidget.PivotPoint pivot = UIWidget.PivotPoint.Center) where T : SampleQuadWidget
    {
        T quad = UITools.CreateWidget<T>(parent);
        quad.name = name;
        quad.pivot = pivot;
        quad.material = material;
        quad.color = color;
        quad.transform.localPosition = position;
        quad.transform.localScale = new Vector3(size.x, size.y, 1f);
        return quad;
    }

    static SampleQuadWidget Button(GameObject parent, string name, Material material, Color color, Vector3 position, Vector2 size)
    {
        SampleQuadWidget quad = Quad(parent, name, material, color, position, size);
        UITools.FitBoxCollider(quad.gameObject);
        return quad;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        GameObject uiCamera = GameObject.Find("UI Camera");
        uiCamera.AddComponent<UIScreenHeightCamera>();
        uiCamera.AddComponent<UICamera>();

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        var material = new Material(shader);
        material.name = "Sample UI Page Quads";
        var root = new GameObject("Sample UI Page Root");
        root.layer = UILayer;
        root.AddComponent<UIWidgetPanel>();

        UISpriteAtlas atlas = MakeAtlas(shader);
        // Shown by its button's click: a sprite, which takes its atlas's material again when it
        // wakes (a disabled widget lets go of its material).
        UISpriteWidget shown = UITools.CreateWidget<UISpriteWidget>(root);
        shown.name = "Sample UI Shown";
        shown.atlas = atlas;
        shown.spriteName = "Cyan";
        shown.transform.localPosition = new Vector3(-200f, 300f, 0f);
        shown.transform.localScale = new Vector3(100f, 60f, 1f);
        shown.gameObject.SetActive(false);
        Button(root, "Sample UI Show", material, new Color(0.6f, 0.6f, 0.6f, 1f), new Vector3(-200f, 380f, 0f), new Vector2(100f, 60f))
            .gameObject.AddComponent<UIClickActivator>().activationTarget = shown.gameObject;

        SampleQuadWidget slid = Quad(root, "Sample UI Slid", material, new Color(0.8f, 0.8f, 0.2f, 1f), new Vector3(0f, 300f, 0f), new Vector2(60f, 60f));
        UIPositionTween move = slid.gameObject.AddComponent<UIPositionTween>();
        move.startValue = new Vector3(0f, 300f, 0f);
        move.endValue = new Vector3(120f, 300f, 0f);
        move.durationSeconds = 0.2f;
        move.useRealTime = false;
        move.enabled = false;
        UITweenTrigger trigger = Button(root, "Sample UI Slide", material, new Color(0.8f, 0.4f, 0.2f, 1f), new Vector3(0f, 380f, 0f), new Vector2(100f, 60f))
            .gameObject.AddComponent<UITweenTrigger>();
        trigger.tweenHolder = slid.gameObject;
        trigger.finishReceiver = gameObject;
        trigger.finishMessage = "OnSlideDone";

        MakeSwapButton(root, atlas);
        MakeVolumeSlider(root, material);
        MakeToggle(root, material);

        SampleQuadWidget feedback = Button(root, "Sample UI Feedback", material, new Color(0.4f, 0.8f, 0.8f, 1f), new Vector3(150f, -250f, 0f), new Vector2(100f, 100f));
        mFeedback = feedback.gameObject;
        // The feedback's tweens run on game time, so that the frame fixes their state.
        UIPositionTween offset = mFeedback.AddComponent<UIPositionTween>();
        offset.useRealTime = false;
        offset.enabled = false;
        UIRotationTween turn = mFeedback.AddComponent<UIRotationTween>();
        turn.useRealTime = false;
        turn.enabled = false;
        UIOffsetFeedback offsetFeedback = mFeedback.AddComponent<UIOffsetFeedback>();
        offsetFeedback.pressedOffset = new Vector3(20f, -20f, 0f);
        mFeedback.AddComponent<UIRotationFeedback>().pressedAngles = new Vector3(0f, 0f, 45f);
    }

    static UISpriteAtlas MakeAtlas(Shader shader)
    {
        Texture cells = Resources.Load("ui/sample atlas") as Texture;
        var material = new Material(shader);
        material.name = "Sample UI Page Atlas";
        material.mainTexture = cells;
        UISpriteAtlas atlas = new GameObject("Sample UI Page Atlas").AddComponent<UISpriteAtlas>();
        atlas.material = material;
        atlas.spriteList.Add(Cell("Red", 0, 0, 32, 32));
        atlas.spriteList.Add(Cell("Tile", 96, 0, 32, 32));
        atlas.spriteList.Add(Cell("Violet", 64, 64, 32, 32));
        atlas.spriteList.Add(Cell("Cyan", 96, 64, 32, 32));
        return atlas;
    }

    void MakeSwapButton(GameObject root, UISpriteAtlas atlas)
    {
        mSwap = UITools.CreateWidget<UISpriteWidget>(root);
        mSwap.name = "Sample UI Swap";
        mSwap.atlas = atlas;
        mSwap.spriteName = "Red";
        mSwap.transform.localPosition = new Vector3(200f, 380f, 0f);
        mSwap.transform.localScale = new Vector3(32f, 32f, 1f);
        GameObject go = mSwap.gameObject;
        go.SetActive(false);
        UITools.FitBoxCollider(go);
        UISpriteSwapButton swap = go.AddComponent<UISpriteSwapButton>();
        swap.targetSprite = mSwap;
        swap.normalSprite = "Red";
        swap.hoverSprite = "Cyan";
        swap.pressedSprite = "Violet";
        swap.disabledSprite = "Tile";
        UISoundOnEvent sound = go.AddComponent<UISoundOnEvent>();
        sound.trigger = UISoundOnEvent.UISoundTrigger.PressDown;
        sound.pitch = 1.25f;
        sound.clip = AudioClip.Create("Sample UI Click", 2205, 1, 22050, false, false);
        go.SetActive(true);
    }

    void MakeVolumeSlider(GameObject root, Material material)
    {
        GameObject go = UITools.CreateChild(root);
        go.name = "Sample UI Volume";
        go.transform.localPosition = new Vector3(-200f, 80f, 0f);
        SampleQuadWidget fill = Quad(go, "Sample UI Volume Fill", material, Color.white, new Vector3(0f, 10f, 0f), new Vector2(400f, 20f),
            UIWidget.PivotPoint.TopLeft);
        SampleQuadWidget thumb = Quad(go, "Sample UI Volume Thumb", material, new Color(0.6f, 0.6f, 0.6f, 1f), new Vector3(0f, 12f, 0f), new Vector2(8f, 24f),
            UIWidget.PivotPoint.TopLeft);
        UITools.FitBoxCollider(go);
        UITools.FitBoxCollider(thumb.gameObject);
        UISliderControl slider = go.AddComponent<UISliderControl>();
        slider.fillTarget = fill.transform;
        slider.thumb = thumb.transform;
        slider.stepCount = 5;
        go.AddComponent<UIVolumeSlider>();
        Debug.Log("ui page volume start=" + UITools.effectsVolume);
    }

    void MakeToggle(GameObject root, Material material)
    {
        GameObject go = UITools.CreateChild(root);
        go.name = "Sample UI Toggle";
        go.transform.localPosition = new Vector3(-200f, -100f, 0f);
        // Its quads keep their material while the object is switched off below.
        Quad<SampleKeptQuadWidget>(go, "Sample UI Toggle Box", material, new Color(0.4f, 0.4f, 0.4f, 1f), Vector3.zero, new Vector2(40f, 40f));
        SampleQuadWidget mark = Quad<SampleKeptQuadWidget>(go, "Sample UI Toggle Mark", material, Color.white, new Vector3(0f, 0f, -1f), new Vector2(24f, 24f));
        UITools.FitBoxCollider(go);
        // The remembered choice restores when it wakes, by the key set here first.
        go.SetActive(false);
        mToggle = go.AddComponent<UIToggleSwitch>();
        mToggle.checkMark = mark;
        mToggle.instantTransition = true;
        go.AddComponent<UIRememberedChoice>().keyName = ToggleKey;
        go.SetActive(true);
        Debug.Log("ui page remembered start=" + mToggle.isOn);
    }

    void OnSlideDone()
    {
        Vector3 p = GameObject.Find("Sample UI Slid").transform.localPosition;
        Debug.Log("ui page slide done at " + p.x + "," + p.y + " frame=" + Time.frameCount);
    }

    void LateUpdate()
    {
        ++mFrame;
        if (mSwap != null && !mSwapNames.EndsWith(mSwap.spriteName))
            mSwapNames += (mSwapNames.Length > 0 ? "," : "") + mSwap.spriteName;
        if (!mSoundLogged && mSwap != null && mSwap.spriteName == "Violet")
        {
            mSoundLogged = true;
            AudioListener listener = FindObjectOfType(typeof(AudioListener)) as AudioListener;
            AudioSource source = listener != null ? listener.GetComponent<AudioSource>() : null;
            Debug.Log("ui page sound listener=" + (listener != null ? listener.name : "none")
                + " pitch=" + (source != null ? source.pitch.ToString() : "none"));
        }
        if (mFrame == 60)
            mSwap.GetComponent<UISpriteSwapButton>().isEnabled = false;
        if (mFrame == 75)
        {
            Vector3 p = mFeedback.transform.localPosition;
            Debug.Log("ui page swap " + mSwapNames);
            Debug.Log("ui page volume=" + UITools.effectsVolume + " saved=" + PlayerPrefs.GetFloat("UIEffectsVolume", -1f)
                + " remembered=" + PlayerPrefs.GetInt(ToggleKey, -1) + " toggle=" + mToggle.isOn);
            Debug.Log("ui page feedback at " + p.x.ToString("0.##") + "," + p.y.ToString("0.##")
                + " angle=" + mFeedback.transform.localEulerAngles.z.ToString("0.##"));
        }
    }
}
