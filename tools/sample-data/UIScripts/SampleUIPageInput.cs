using KestoEngine;

// The UI sample's input page, one unit a pixel by the UI camera's screen height (x -320..320,
// y -480..480 from the centre, y up). The event camera turns the mouse and the keyboard off on
// this platform when it wakes; this script turns them on after that and the touches off, so that
// the session's touches, which the player also reports as the mouse, reach the widgets through the
// mouse path alone, and its keys through the keyboard path:
//
// - a target quad 160 x 100 at (0, 200) logs its hover, press, click, drag and tooltip, and relays
//   its press and click to the quad at (0, 50), which logs them too;
// - a text entry at (-150, -200) of the glyph font, filtered to a lower-case login, logs its text
//   at each change and when submitted;
// - two keys A (200, -100) and B (200, -200) that key navigation links up and down;
// - a quad at (-200, 50) pressed and clicked by the hotkey "h".
public class SampleUIPageInput : MonoBehaviour
{
    public const int UILayer = 8;

    static SampleQuadWidget Quad(GameObject parent, string name, Material material, Color color, Vector3 position, Vector2 size)
    {
        SampleQuadWidget quad = UITools.CreateWidget<SampleQuadWidget>(parent);
        quad.name = name;
        quad.material = material;
        quad.color = color;
        quad.transform.localPosition = position;
        quad.transform.localScale = new Vector3(size.x, size.y, 1f);
        return quad;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        GameObject uiCamera = GameObject.Find("UI Camera");
        uiCamera.AddComponent<UIScreenHeightCamera>();
        UICamera events = uiCamera.AddComponent<UICamera>();
        bool mouseAtWake = events.mouseInput;
        bool keyboardAtWake = events.keyboardInput;
        events.mouseInput = true;
        events.keyboardInput = true;
        events.touchInput = false;
        events.tooltipWait = 0f;
        Debug.Log("ui page input camera mouse at wake=" + mouseAtWake + " keyboard at wake=" + keyboardAtWake
            + " mouse=" + events.mouseInput + " keyboard=" + events.keyboardInput + " touch=" + events.touchInput);

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        var material = new Material(shader);
        material.name = "Sample UI Page Quads";
        var root = new GameObject("Sample UI Page Root");
        root.layer = UILayer;
        root.AddComponent<UIWidgetPanel>();

        SampleQuadWidget receiver = Quad(root, "Sample UI Relay Receiver", material, new Color(0.4f, 0.4f, 0.4f, 1f), new Vector3(0f, 50f, 0f), new Vector2(60f, 60f));
        receiver.gameObject.AddComponent<SampleInputLog>();
        SampleQuadWidget target = Quad(root, "Sample UI Mouse Target", material, new Color(0.8f, 0.6f, 0.2f, 1f), new Vector3(0f, 200f, 0f), new Vector2(160f, 100f));
        UITools.FitBoxCollider(target.gameObject);
        target.gameObject.AddComponent<SampleInputLog>();
        UIEventRelay relay = target.gameObject.AddComponent<UIEventRelay>();
        relay.relayTarget = receiver.gameObject;
        relay.relayPress = true;
        relay.relayClick = true;

        SampleQuadWidget keyA = Quad(root, "Sample UI Key A", material, new Color(0.2f, 0.6f, 0.8f, 1f), new Vector3(200f, -100f, 0f), new Vector2(80f, 60f));
        SampleQuadWidget keyB = Quad(root, "Sample UI Key B", material, new Color(0.2f, 0.8f, 0.6f, 1f), new Vector3(200f, -200f, 0f), new Vector2(80f, 60f));
        foreach (SampleQuadWidget key in new SampleQuadWidget[] { keyA, keyB })
        {
            UITools.FitBoxCollider(key.gameObject);
            key.gameObject.AddComponent<SampleInputLog>();
        }
        keyA.gameObject.AddComponent<UIKeyNavigation>().downNeighbour = keyB;
        keyB.gameObject.AddComponent<UIKeyNavigation>().upNeighbour = keyA;
        SampleQuadWidget hot = Quad(root, "Sample UI Hotkey", material, new Color(0.8f, 0.2f, 0.6f, 1f), new Vector3(-200f, 50f, 0f), new Vector2(60f, 60f));
        hot.gameObject.AddComponent<SampleInputLog>();
        hot.gameObject.AddComponent<UIHotkey>().hotkey = KeyCode.H;

        UITextFont font = SampleBakedFont.Make("Sample UI Page Glyph Font", shader);
        GameObject entryObject = UITools.CreateChild(root);
        entryObject.name = "Sample UI Login";
        entryObject.transform.localPosition = new Vector3(-150f, -200f, 0f);
        UILabelWidget label = UITools.CreateWidget<UILabelWidget>(entryObject);
        label.name = "Sample UI Login Label";
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.Left;
        label.transform.localScale = new Vector3(16f, 16f, 1f);
        label.lineLimit = 1;
        label.wrapWidth = 300;
        label.text = "name";
        UITools.FitBoxCollider(entryObject);
        UITextEntry entry = entryObject.AddComponent<UITextEntry>();
        entry.maxLength = 12;
        entry.eventReceiver = gameObject;
        entryObject.AddComponent<SampleInputLog>();
        entryObject.AddComponent<UIInputFilter>().mode = UIInputFilter.InputFilterMode.LowerCaseLogin;
    }

    void OnUiSubmit(string text)
    {
        Debug.Log("ui page input login submit " + text);
    }
}
