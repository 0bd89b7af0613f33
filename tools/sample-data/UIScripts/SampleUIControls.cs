using KestoEngine;

// The UI sample's controls, in a panel of their own on the row y = 344 (one unit a pixel from the
// centre, y up): a sliced button (-200, 344), 120 x 50, tinted (0.5, 1, 1) at rest, over a tiled
// backdrop, with the kit's button tint, scale feedback, a click message to this object and an
// animation trigger that slides a 30 x 30 marker from x 240 to 290 in 0.2 s; a radio pair of toggles,
// A on (60, 344) and B on (160, 344), 50 x 50 with a 30 x 30 check mark each, A showing a
// toggled tile on (-60, 344) while it is on. The session presses and releases the button, then
// taps B. Built in the first frame, once the sample's atlas stands.
public class SampleUIControls : MonoBehaviour
{
    public static readonly Color ButtonColor = new Color(0.5f, 1f, 1f, 1f);
    const float Row = 344f;

    GameObject mRoot;
    GameObject mToggled;
    bool mBuilt;

    void Update()
    {
        if (mBuilt)
            return;
        GameObject atlasObject = GameObject.Find("Sample UI Atlas Copy");
        mRoot = GameObject.Find("Sample UI Root");
        if (atlasObject == null || mRoot == null)
            return;
        mBuilt = true;
        UISpriteAtlas atlas = atlasObject.GetComponent<UISpriteAtlas>();
        GameObject panel = UITools.CreateChild(mRoot);
        panel.name = "Sample UI Controls";
        panel.AddComponent<UIWidgetPanel>();
        MakeButton(atlas, panel);
        MakeToggles(atlas, panel);
    }

    static UISpriteWidget Sprite(GameObject parent, UISpriteAtlas atlas, string sprite, string name, Vector3 position, Vector2 size)
    {
        UISpriteWidget widget = UITools.CreateSpriteWidget(parent, atlas, sprite);
        widget.name = name;
        widget.transform.localPosition = position;
        widget.transform.localScale = new Vector3(size.x, size.y, 1f);
        return widget;
    }

    void MakeButton(UISpriteAtlas atlas, GameObject panel)
    {
        Sprite(panel, atlas, "Tile", "Sample UI Control Backdrop", new Vector3(-200f, Row, 0f), new Vector2(140f, 70f));
        UISpriteWidget button = Sprite(panel, atlas, "Frame", "Sample UI Control Button", new Vector3(-200f, Row, 0f), new Vector2(120f, 50f));
        button.color = ButtonColor;
        GameObject go = button.gameObject;
        UITools.FitBoxCollider(go);
        go.AddComponent<UIButtonControl>();
        go.AddComponent<UIScaleFeedback>();
        UIMessageOnEvent message = go.AddComponent<UIMessageOnEvent>();
        message.messageTarget = gameObject;
        message.messageName = "OnSampleControlClicked";
        UIEventCallbacks.For(go).onPressChanged += OnButtonPress;

        // The clip sets the whole local position from its x curve: the marker's row is its parent's.
        GameObject slide = UITools.CreateChild(panel);
        slide.name = "Sample UI Control Slide";
        slide.transform.localPosition = new Vector3(0f, Row, 0f);
        UISpriteWidget marker = Sprite(slide, atlas, "Cyan", "Sample UI Control Marker", new Vector3(240f, 0f, 0f), new Vector2(30f, 30f));
        Animation anim = marker.gameObject.AddComponent<Animation>();
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 240f, 0.2f, 290f));
        anim.AddClip(clip, "slide");
        UIAnimationTrigger trigger = go.AddComponent<UIAnimationTrigger>();
        trigger.animationTarget = anim;
        trigger.clipToPlay = "slide";
        trigger.finishReceiver = gameObject;
        trigger.finishMessage = "OnSampleSlideFinished";
    }

    void MakeToggles(UISpriteAtlas atlas, GameObject panel)
    {
        GameObject radio = UITools.CreateChild(panel);
        radio.name = "Sample UI Radio";
        mToggled = Sprite(panel, atlas, "Tile", "Sample UI Toggled", new Vector3(-60f, Row, 0f), new Vector2(40f, 40f)).gameObject;
        MakeToggle(atlas, radio, "Sample UI Toggle A", 60f, true).gameObject.AddComponent<UIToggledObject>().controlledObject = mToggled;
        MakeToggle(atlas, radio, "Sample UI Toggle B", 160f, false);
    }

    UIToggleSwitch MakeToggle(UISpriteAtlas atlas, GameObject radio, string name, float x, bool startsOn)
    {
        GameObject go = UITools.CreateChild(radio);
        go.name = name;
        go.transform.localPosition = new Vector3(x, Row, 0f);
        Sprite(go, atlas, "Violet", name + " Back", Vector3.zero, new Vector2(50f, 50f));
        UISpriteWidget mark = Sprite(go, atlas, "Red", name + " Mark", Vector3.zero, new Vector2(30f, 30f));
        mark.alpha = startsOn ? 1f : 0f;
        UITools.FitBoxCollider(go);
        UIToggleSwitch toggle = go.AddComponent<UIToggleSwitch>();
        toggle.checkMark = mark;
        toggle.radioGroupRoot = radio.transform;
        toggle.startsOn = startsOn;
        go.AddComponent<SampleToggleLog>().toggledObject = mToggled;
        return toggle;
    }

    void OnButtonPress(GameObject button, bool isDown)
    {
        Debug.Log("ui control press " + isDown + " frame=" + Time.frameCount);
        if (!isDown)
            return;
        UIList<UIWidget> under = UIWidget.WidgetsAt(mRoot, UICamera.lastPointerPosition);
        var names = new string[under.size];
        for (int i = 0; i < under.size; ++i)
            names[i] = under[i].name;
        Debug.Log("ui control widgets at touch=" + string.Join(",", names));
    }

    void OnSampleControlClicked(GameObject sender)
    {
        Debug.Log("ui control message OnSampleControlClicked from=" + sender.name + " frame=" + Time.frameCount);
    }

    // Real time moves the slide, so only its order and its end are logged.
    void OnSampleSlideFinished(ActiveAnimation playback)
    {
        Debug.Log("ui control animation finished " + playback.name + " x=" + playback.transform.localPosition.x.ToString("F0"));
    }
}
