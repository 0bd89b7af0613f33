using KestoEngine;

// The UI sample's scroll area, one unit a pixel from the centre, y up: a soft-clipped window on
// (-30, -140), 120 x 120 with feathers of 10, over a grid of twelve 36 x 36 quads, three a line and
// 40 apart from (-70, -100), each its own colour; it scrolls only vertically. A vertical bar of two
// sprites (a Violet track 12 wide, laid down and turned upright by its direction, and a borderless
// sliced Cyan thumb) stands on (40, -80) in a panel of its own; it shows while the items are
// dragged and fades out after (6 and 3 alpha a second), and the grid snaps to the item nearest to
// where the momentum would stop. The session presses item 7 on (-30, -180), moves 30 and 60 pixels
// up (the touch's drag threshold is 40, and the area swallows the step that crosses it), then 16
// more, and releases: the items stand 16 up, and the momentum of that step picks item 7 (row 2)
// over item 4 (row 1, nearer the window's centre at release), which the snap centres: the items end
// 40 up. Built once the atlas stands.
public class SampleUIScroll : MonoBehaviour
{
    public static readonly Color32[] ItemColors = {
        new Color32(230, 40, 40, 255), new Color32(40, 200, 40, 255), new Color32(40, 40, 220, 255),
        new Color32(240, 220, 40, 255), new Color32(220, 120, 30, 255), new Color32(160, 60, 200, 255),
        new Color32(30, 200, 200, 255), new Color32(250, 150, 180, 255), new Color32(120, 80, 40, 255),
        new Color32(200, 200, 240, 255), new Color32(90, 160, 90, 255), new Color32(250, 250, 250, 255),
    };

    GameObject mRoot;
    UIScrollArea mArea;
    UIScrollBar mBar;
    UISnapToChild mSnap;
    bool mBuilt;
    bool mDown;

    void Update()
    {
        if (mBuilt)
            return;
        GameObject atlasObject = GameObject.Find("Sample UI Atlas Copy");
        mRoot = GameObject.Find("Sample UI Root");
        if (atlasObject == null || mRoot == null)
            return;
        mBuilt = true;
        Build(atlasObject.GetComponent<UISpriteAtlas>());
    }

    void Build(UISpriteAtlas atlas)
    {
        GameObject window = UITools.CreateChild(mRoot);
        window.name = "Sample UI Scroll";
        UIWidgetPanel panel = window.AddComponent<UIWidgetPanel>();
        panel.clipping = UIClipMode.Soft;
        panel.clipArea = new Vector4(-30f, -140f, 120f, 120f);
        panel.clipFeather = new Vector2(10f, 10f);
        mArea = window.AddComponent<UIScrollArea>();
        mArea.dragAxes = new Vector3(0f, 1f, 0f);
        mArea.barVisibility = UIScrollArea.ScrollBarVisibility.WhileDragging;

        GameObject items = UITools.CreateChild(window);
        items.name = "Sample UI Scroll Items";
        items.transform.localPosition = new Vector3(-70f, -100f, 0f);
        UIGridLayout grid = items.AddComponent<UIGridLayout>();
        grid.perLine = 3;
        grid.columnWidth = 40f;
        grid.rowHeight = 40f;
        var material = new Material(Shader.Find("Kesto UI/Vertex Color"));
        for (int i = 0; i < ItemColors.Length; ++i)
        {
            SampleQuadWidget item = UITools.CreateWidget<SampleQuadWidget>(items);
            item.name = "Sample UI Scroll Item " + i;
            item.material = material;
            item.color = ItemColors[i];
            // Where the grid puts it, so that the snap at enabling finds item 4 centred already.
            item.transform.localPosition = new Vector3(40f * (i % 3), -40f * (i / 3), 0f);
            item.transform.localScale = new Vector3(36f, 36f, 1f);
            UITools.FitBoxCollider(item.gameObject);
            item.gameObject.AddComponent<UIScrollAreaInput>();
            UIEventCallbacks.For(item.gameObject).onPressChanged += OnItemPress;
        }

        GameObject barPanel = UITools.CreateChild(mRoot);
        barPanel.name = "Sample UI Scroll Bar Panel";
        barPanel.AddComponent<UIWidgetPanel>();
        GameObject barObject = UITools.CreateChild(barPanel);
        barObject.name = "Sample UI Scroll Bar";
        barObject.transform.localPosition = new Vector3(40f, -80f, 0f);
        UISpriteWidget track = UITools.CreateSpriteWidget(barObject, atlas, "Violet");
        track.name = "Sample UI Scroll Track";
        track.transform.localScale = new Vector3(120f, 12f, 1f);
        UISpriteWidget thumb = UITools.CreateSpriteWidget(barObject, atlas, "Cyan");
        thumb.name = "Sample UI Scroll Thumb";
        thumb.depth = 1;
        // Sliced, so that pixel snapping rounds its size instead of taking the cell's.
        thumb.type = UISpriteWidget.SpriteType.Sliced;
        mBar = barObject.AddComponent<UIScrollBar>();
        mBar.trackSprite = track;
        mBar.thumbSprite = thumb;
        mBar.direction = UIScrollBar.Direction.Vertical;
        Vector3 turned = track.transform.localScale;
        Debug.Log("ui scroll bar track=" + turned.x.ToString("F0") + "x" + turned.y.ToString("F0"));
        mArea.verticalBar = mBar;

        mSnap = items.AddComponent<UISnapToChild>();
        mSnap.snapFinished = OnSnapped;
        // Twice the default: the spring runs on real time, and its end must come well before the
        // session's last frame however fast the frames go.
        mSnap.snapStrength = 16f;
        Debug.Log("ui scroll built items=" + items.transform.childCount + " snapped=" + (mSnap.snappedObject != null ? mSnap.snappedObject.name : "none"));
    }

    void OnItemPress(GameObject item, bool isDown)
    {
        mDown = isDown;
        Debug.Log("ui scroll press " + isDown + " " + item.name + " frame=" + Time.frameCount);
    }

    // The items' offset each frame the finger is down, after every update moved them.
    void LateUpdate()
    {
        if (mDown)
            Debug.Log("ui scroll frame=" + Time.frameCount + " offset=" + mArea.transform.localPosition.y.ToString("F1"));
    }

    void OnSnapped()
    {
        GameObject snapped = mSnap.snappedObject;
        Vector4 clip = mArea.panel.clipArea;
        Vector3 item = mArea.transform.InverseTransformPoint(snapped.transform.position);
        Debug.Log("ui scroll snapped=" + snapped.name + " offset=" + mArea.transform.localPosition.y.ToString("F1") +
            " clip=" + clip.x.ToString("F1") + "," + clip.y.ToString("F1") +
            " item=" + item.x.ToString("F1") + "," + item.y.ToString("F1") +
            " value=" + mBar.value.ToString("F3") + " thumb=" + mBar.thumbSize.ToString("F3"));
    }
}
