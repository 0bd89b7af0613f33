using System.Collections.Generic;
using KestoEngine;

// The UI sample's layout page. The UI camera keeps one unit a pixel by its screen height (no
// screen root: on the 640 x 960 screen x runs -320..320 and y -480..480 from the centre, y up).
//
// - A table of two columns with padding 5 at (-300, 440): quads of 100 x 40, 60 x 60 and 80 x 30,
//   each centred in its cell.
// - A drag mover on an 80 x 80 quad at (0, 200), which the session drags 80 pixels right.
// - An alpha driver (0.5) and a colour driver ((0.2, 0.8, 0.4)) on two white quads at (-200, 0)
//   and (-80, 0).
// - A frame sequence over the atlas's "Seq 1".."Seq 3", one frame at 10 a second, played once;
//   it then hides its sprite and tells this script.
// - A pan camera over the bottom quarter of the screen (layer 9, its own event camera), over an
//   800 x 300 strip at x 1000 with a red end on the left and a green one on the right; the
//   session drags the strip left, and the view stops at the strip's right end.
public class SampleUIPageLayout : MonoBehaviour
{
    public const int UILayer = 8;
    public const int PanLayer = 9;
    const float PanCentre = 1000f;

    Camera mUICamera;
    Camera mPanCamera;
    UISpriteFrameSequence mSequence;
    UISpriteWidget mSequenceSprite;
    string mShown = "";
    GameObject mDrag;
    int mFrame;

    static UISpriteAtlas.Sprite Cell(string name, float x, float y, float w, float h)
    {
        var s = new UISpriteAtlas.Sprite();
        s.name = name;
        s.outerRect = new Rect(x, y, w, h);
        s.innerRect = new Rect(x, y, w, h);
        return s;
    }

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

    static GameObject Layered(GameObject parent, string name, int layer)
    {
        var go = new GameObject(name);
        go.layer = layer;
        if (parent != null)
            go.transform.parent = parent.transform;
        return go;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        GameObject uiCamera = GameObject.Find("UI Camera");
        mUICamera = uiCamera.GetComponent<Camera>();
        uiCamera.AddComponent<UIScreenHeightCamera>();
        uiCamera.AddComponent<UICamera>();

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        var material = new Material(shader);
        material.name = "Sample UI Page Quads";
        GameObject root = Layered(null, "Sample UI Page Root", UILayer);
        root.AddComponent<UIWidgetPanel>();

        MakeTable(root, material);
        mDrag = Quad(root, "Sample UI Drag", material, new Color(0.8f, 0.6f, 0.2f, 1f), new Vector3(0f, 200f, 0f), new Vector2(80f, 80f)).gameObject;
        UITools.FitBoxCollider(mDrag);
        UIDragMover mover = mDrag.AddComponent<UIDragMover>();
        mover.dragTarget = mDrag.transform;
        mover.dragInertia = UIDragMover.DragInertia.None;

        SampleQuadWidget faded = Quad(root, "Sample UI Alpha", material, Color.white, new Vector3(-200f, 0f, 0f), new Vector2(100f, 100f));
        faded.gameObject.AddComponent<UIAlphaDriver>().alpha = 0.5f;
        SampleQuadWidget tinted = Quad(root, "Sample UI Color", material, Color.white, new Vector3(-80f, 0f, 0f), new Vector2(100f, 100f));
        tinted.gameObject.AddComponent<UIColorDriver>().color = new Color(0.2f, 0.8f, 0.4f, 1f);

        MakeSequence(root, shader);
        MakePan(material);
    }

    void MakeTable(GameObject root, Material material)
    {
        GameObject table = UITools.CreateChild(root);
        table.name = "Sample UI Table";
        table.transform.localPosition = new Vector3(-300f, 440f, 0f);
        Quad(table, "Sample UI Cell 1", material, new Color(0.8f, 0.2f, 0.2f, 1f), Vector3.zero, new Vector2(100f, 40f));
        Quad(table, "Sample UI Cell 2", material, new Color(0.2f, 0.8f, 0.2f, 1f), Vector3.zero, new Vector2(60f, 60f));
        Quad(table, "Sample UI Cell 3", material, new Color(0.8f, 0.8f, 0.2f, 1f), Vector3.zero, new Vector2(80f, 30f));
        UITableLayout layout = table.AddComponent<UITableLayout>();
        layout.columns = 2;
        layout.padding = new Vector2(5f, 5f);
        layout.onReposition = delegate
        {
            var cells = new List<string>();
            foreach (Transform t in layout.children)
                cells.Add(t.localPosition.x.ToString("0.#") + "," + t.localPosition.y.ToString("0.#"));
            Debug.Log("ui page table cells=" + string.Join(" ", cells.ToArray()));
        };
    }

    void MakeSequence(GameObject root, Shader shader)
    {
        Texture cells = Resources.Load("ui/sample atlas") as Texture;
        var material = new Material(shader);
        material.name = "Sample UI Page Atlas";
        material.mainTexture = cells;
        UISpriteAtlas atlas = new GameObject("Sample UI Page Atlas").AddComponent<UISpriteAtlas>();
        atlas.material = material;
        atlas.spriteList.Add(Cell("Seq 3", 96, 64, 32, 32));
        atlas.spriteList.Add(Cell("Seq 1", 0, 0, 32, 32));
        atlas.spriteList.Add(Cell("Seq 2", 64, 64, 32, 32));
        atlas.spriteList.Add(Cell("Tile", 96, 0, 32, 32));
        mSequenceSprite = UITools.CreateWidget<UISpriteWidget>(root);
        mSequenceSprite.name = "Sample UI Sequence";
        mSequenceSprite.atlas = atlas;
        mSequenceSprite.spriteName = "Seq 1";
        mSequenceSprite.transform.localPosition = new Vector3(200f, 0f, 0f);
        mSequenceSprite.transform.localScale = new Vector3(40f, 40f, 1f);
        mSequence = mSequenceSprite.gameObject.AddComponent<UISpriteFrameSequence>();
        mSequence.framePrefix = "Seq ";
        mSequence.frameRate = 10;
        mSequence.loop = false;
        mSequence.scaleFactor = 1.5f;
        mSequence.finishReceiver = gameObject;
        mSequence.finishMessage = "OnSequenceDone";
        mSequence.finishArgument = "seq";
        // The strip's own sprite stays: the atlas's fourth sprite is no frame.
        UISpriteWidget tile = UITools.CreateWidget<UISpriteWidget>(root);
        tile.name = "Sample UI Tile";
        tile.atlas = atlas;
        tile.spriteName = "Tile";
        tile.transform.localPosition = new Vector3(200f, -100f, 0f);
        tile.transform.localScale = new Vector3(40f, 40f, 1f);
    }

    void MakePan(Material material)
    {
        // The pan reads its bounds root when it wakes: its camera wakes once the pan is set.
        GameObject cameraObject = Layered(null, "Sample UI Pan Camera", PanLayer);
        cameraObject.SetActive(false);
        cameraObject.transform.localPosition = new Vector3(PanCentre, 0f, -10f);
        mPanCamera = cameraObject.AddComponent<Camera>();
        mPanCamera.orthographic = true;
        mPanCamera.cullingMask = 1 << PanLayer;
        mPanCamera.clearFlags = CameraClearFlags.Depth;
        mPanCamera.depth = 2f;
        mPanCamera.rect = new Rect(0f, 0f, 1f, 0.25f);
        cameraObject.AddComponent<UIScreenHeightCamera>();
        cameraObject.AddComponent<UICamera>();

        GameObject strip = Layered(null, "Sample UI Pan Strip", PanLayer);
        strip.AddComponent<UIWidgetPanel>();
        SampleQuadWidget ground = Quad(strip, "Sample UI Pan Ground", material, new Color(0.4f, 0.4f, 0.4f, 1f), new Vector3(PanCentre, 0f, 0f), new Vector2(800f, 300f));
        Quad(strip, "Sample UI Pan Left", material, new Color(0.8f, 0.2f, 0.2f, 1f), new Vector3(PanCentre - 350f, 0f, -1f), new Vector2(100f, 100f));
        Quad(strip, "Sample UI Pan Right", material, new Color(0.2f, 0.8f, 0.2f, 1f), new Vector3(PanCentre + 350f, 0f, -1f), new Vector2(100f, 100f));
        UITools.FitBoxCollider(ground.gameObject);
        UICameraPan pan = cameraObject.AddComponent<UICameraPan>();
        pan.boundsRoot = strip.transform;
        pan.dragInertia = UIScrollArea.DragInertia.None;
        ground.gameObject.AddComponent<UICameraPanInput>().cameraPan = pan;
        cameraObject.SetActive(true);
    }

    void OnSequenceDone(string argument)
    {
        Debug.Log("ui page sequence shown=" + mShown + " scale=" + mSequenceSprite.transform.localScale.x
            + " finished=" + argument + " alpha=" + mSequenceSprite.alpha + " frame=" + Time.frameCount);
    }

    void LateUpdate()
    {
        ++mFrame;
        if (mSequenceSprite != null && mSequence.isPlaying && !mShown.EndsWith(mSequenceSprite.spriteName))
            mShown += (mShown.Length > 0 ? "," : "") + mSequenceSprite.spriteName;
        if (mFrame == 40)
        {
            Debug.Log("ui page camera size=" + mUICamera.orthographicSize + " pan size=" + mPanCamera.orthographicSize
                + " pan x=" + mPanCamera.transform.position.x.ToString("0.##")
                + " drag=" + mDrag.transform.localPosition.x.ToString("0.##") + "," + mDrag.transform.localPosition.y.ToString("0.##"));
        }
    }
}
