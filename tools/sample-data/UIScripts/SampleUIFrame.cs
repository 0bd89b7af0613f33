using System.Collections.Generic;
using System.Text;
using KestoEngine;

// The UI sample scene's frame, under a screen root of fixed height 960: on the 640 x 960 screen
// one unit is one pixel from the centre, y up (the UI camera's orthographic size is 1).
//
// Panel "Sample UI Clip" (soft clip x -210..-90, 10-unit edge) holds quad A (0.8, 0.4, 0.2),
// 200 x 200 on (-150, 200); panel "Sample UI Fade" quad B (1, 1, 1, 0.5) on (150, 200).
// Panel "Sample UI Sprites" draws the sprites of an atlas over the sample's cell texture
// (SampleUIAtlas.cpp) and the sample checker as a texture widget: two materials, two batches.
// Panel "Sample UI Hard Clip" clips x 120..280, y -450..-350; its sprite spans x 240..320.
public class SampleUIFrame : MonoBehaviour
{
    public const int UILayer = 8;

    UIWidgetPanel[] mPanels;
    int mFrame;

    static UISpriteAtlas.Sprite Cell(string name, float x, float y, float w, float h)
    {
        var s = new UISpriteAtlas.Sprite();
        s.name = name;
        s.outerRect = new Rect(x, y, w, h);
        s.innerRect = new Rect(x, y, w, h);
        return s;
    }

    static GameObject MakeChild(GameObject parent, string name)
    {
        GameObject go = UITools.CreateChild(parent);
        go.name = name;
        return go;
    }

    static T Place<T>(GameObject panel, string name, Vector3 position, Vector3 scale) where T : UIWidget
    {
        T widget = UITools.CreateWidget<T>(panel);
        widget.name = name;
        widget.transform.localPosition = position;
        widget.transform.localScale = scale;
        return widget;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        var root = new GameObject("Sample UI Root");
        root.layer = UILayer;
        UIScreenRoot screenRoot = root.AddComponent<UIScreenRoot>();
        screenRoot.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
        screenRoot.fixedHeight = 960;
        Debug.Log("ui root height=" + screenRoot.effectiveHeight + " factor=" + screenRoot.pixelScaleFactor);

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        var quadMaterials = new Material[] { new Material(shader), new Material(shader) };
        quadMaterials[0].name = "Sample UI A";
        quadMaterials[1].name = "Sample UI B";

        GameObject clip = MakeChild(root, "Sample UI Clip");
        GameObject fade = MakeChild(root, "Sample UI Fade");
        GameObject sprites = MakeChild(root, "Sample UI Sprites");
        GameObject hard = MakeChild(root, "Sample UI Hard Clip");
        mPanels = new UIWidgetPanel[] {
            clip.AddComponent<UIWidgetPanel>(), fade.AddComponent<UIWidgetPanel>(),
            sprites.AddComponent<UIWidgetPanel>(), hard.AddComponent<UIWidgetPanel>() };
        mPanels[0].clipping = UIClipMode.Soft;
        mPanels[0].clipArea = new Vector4(-150f, 200f, 120f, 200f);
        mPanels[0].clipFeather = new Vector2(10f, 10f);
        mPanels[3].clipping = UIClipMode.Hard;
        mPanels[3].clipArea = new Vector4(200f, -400f, 160f, 100f);

        SampleQuadWidget a = Place<SampleQuadWidget>(clip, "Sample Quad A", new Vector3(-150f, 200f, 0f), new Vector3(200f, 200f, 1f));
        a.color = new Color(0.8f, 0.4f, 0.2f, 1f);
        a.material = quadMaterials[0];
        SampleQuadWidget b = Place<SampleQuadWidget>(fade, "Sample Quad B", new Vector3(150f, 200f, 0f), new Vector3(200f, 200f, 1f));
        b.depth = 1;
        b.color = new Color(1f, 1f, 1f, 0.5f);
        b.material = quadMaterials[1];
        Debug.Log("ui widgets depth=" + a.depth + "," + b.depth
            + " panel=" + (a.panel == mPanels[0] && b.panel == mPanels[1])
            + " layer=" + a.gameObject.layer);

        UISpriteAtlas atlas = MakeAtlas(shader);
        if (atlas != null)
            MakeSprites(atlas, sprites, hard);
        Texture checker = Resources.Load("ui/sample checker") as Texture;
        UITextureWidget picture = Place<UITextureWidget>(sprites, "Sample Checker", new Vector3(0f, -250f, 0f), Vector3.one);
        picture.mainTexture = checker;
        picture.SnapToPixels();
        if (atlas != null)
            MakeEventTargets(atlas, sprites);
        MakeBox();
        LogFiles();
    }

    // The UI camera becomes the kit's event camera; a sliced button and a drop target above the
    // quads, 50 pixels apart, take its events through their box colliders.
    void MakeEventTargets(UISpriteAtlas atlas, GameObject panel)
    {
        GameObject uiCamera = GameObject.Find("UI Camera");
        UICamera events = uiCamera != null ? uiCamera.AddComponent<UICamera>() : null;
        UISlicedSpriteWidget button = Place<UISlicedSpriteWidget>(panel, "Sample UI Button", new Vector3(-110f, 420f, 0f), new Vector3(100f, 60f, 1f));
        button.atlas = atlas;
        button.spriteName = "Frame";
        UITools.FitBoxCollider(button.gameObject);
        button.gameObject.AddComponent<SampleUIEvents>();
        UISpriteWidget target = Place<UISpriteWidget>(panel, "Sample UI Drop Target", new Vector3(0f, 420f, 0f), new Vector3(60f, 60f, 1f));
        target.atlas = atlas;
        target.spriteName = "Violet";
        UITools.FitBoxCollider(target.gameObject);
        target.gameObject.AddComponent<SampleUIEvents>();
        Debug.Log("ui event camera mask=" + (events != null ? events.attachedCamera.eventMask : -1)
            + " layers=" + (events != null ? (int)events.eventLayers : 0) + " touch=" + (events != null && events.touchInput)
            + " mouse=" + (events != null && events.mouseInput) + " cameras=" + UICamera.eventCameras.Count);
    }

    // The box the writer places under the main camera, drawn as an orange cube of vertex colours.
    void MakeBox()
    {
        GameObject box = GameObject.Find("Sample UI Box");
        if (box == null)
        {
            Debug.LogError("ui: the sample box is missing");
            return;
        }
        var mesh = new Mesh();
        mesh.name = "Sample UI Box";
        var vertices = new Vector3[8];
        var colors = new Color[8];
        for (int i = 0; i < 8; ++i)
        {
            vertices[i] = new Vector3((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f);
            colors[i] = new Color(0.9f, 0.6f, 0.1f, 1f);
        }
        mesh.vertices = vertices;
        mesh.colors = colors;
        mesh.triangles = new int[] {
            0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2,
            1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4 };
        box.AddComponent<MeshFilter>().sharedMesh = mesh;
        var material = new Material(Shader.Find("Kesto UI/Vertex Color"));
        material.name = "Sample UI Box";
        box.AddComponent<MeshRenderer>().sharedMaterial = material;
    }

    // The atlas over the cell texture the data writer makes, in pixel units from its top-left.
    UISpriteAtlas MakeAtlas(Shader shader)
    {
        Texture cells = Resources.Load("ui/sample atlas") as Texture;
        if (cells == null)
        {
            Debug.LogError("ui: the sample atlas texture is missing");
            return null;
        }
        var material = new Material(shader);
        material.name = "Sample UI Atlas";
        material.mainTexture = cells;
        UISpriteAtlas atlas = new GameObject("Sample UI Atlas").AddComponent<UISpriteAtlas>();
        atlas.material = material;
        List<UISpriteAtlas.Sprite> list = atlas.spriteList;
        list.Add(Cell("Red", 0, 0, 32, 32));
        UISpriteAtlas.Sprite frame = Cell("Frame", 32, 0, 64, 64);
        frame.innerRect = new Rect(44, 16, 28, 24);
        list.Add(frame);
        list.Add(Cell("Tile", 96, 0, 32, 32));
        list.Add(Cell("Dial", 0, 64, 64, 64));
        list.Add(Cell("Violet", 64, 64, 32, 32));
        list.Add(Cell("Cyan", 96, 64, 32, 32));
        Debug.Log("ui atlas sprites=" + string.Join(",", atlas.ListSpriteNames().ToArray())
            + " texture=" + cells.width + "x" + cells.height);
        // The sprites draw from a copy, which gets every field through the stored form.
        UISpriteAtlas copy = ((GameObject)Object.Instantiate(atlas.gameObject)).GetComponent<UISpriteAtlas>();
        copy.name = "Sample UI Atlas Copy";
        UISpriteAtlas.Sprite copiedFrame = copy.FindSprite("Frame");
        Debug.Log("ui atlas copy sprites=" + string.Join(",", copy.ListSpriteNames().ToArray())
            + " material=" + (copy.material == material) + " frame=" + (copiedFrame != null ? copiedFrame.outerRect + " " + copiedFrame.innerRect : "none"));
        return copy.spriteList.Count == list.Count ? copy : atlas;
    }

    void MakeSprites(UISpriteAtlas atlas, GameObject panel, GameObject hard)
    {
        UISpriteWidget simple = Place<UISpriteWidget>(panel, "Sample Red", new Vector3(-220f, 0f, 0f), new Vector3(100f, 100f, 1f));
        simple.atlas = atlas;
        simple.spriteName = "Red";
        UISlicedSpriteWidget sliced = Place<UISlicedSpriteWidget>(panel, "Sample Frame", new Vector3(0f, 0f, 0f), new Vector3(200f, 120f, 1f));
        sliced.atlas = atlas;
        sliced.spriteName = "Frame";
        UITiledSpriteWidget tiled = Place<UITiledSpriteWidget>(panel, "Sample Tiles", new Vector3(220f, 0f, 0f), new Vector3(120f, 120f, 1f));
        tiled.atlas = atlas;
        tiled.spriteName = "Tile";
        UIFilledSpriteWidget filled = Place<UIFilledSpriteWidget>(panel, "Sample Dial", new Vector3(-200f, -250f, 0f), new Vector3(160f, 160f, 1f));
        filled.atlas = atlas;
        filled.spriteName = "Dial";
        filled.fillDirection = UISpriteWidget.FillDirection.Radial360;
        filled.fillAmount = 0.625f;
        UISpriteWidget clipped = Place<UISpriteWidget>(hard, "Sample Cyan", new Vector3(280f, -400f, 0f), new Vector3(80f, 80f, 1f));
        clipped.atlas = atlas;
        clipped.spriteName = "Cyan";

        // A configured sprite outside any panel, inactive, copied through its stored form.
        var template = new GameObject("Sample Violet Template");
        template.SetActive(false);
        template.layer = UILayer;
        UISpriteWidget original = template.AddComponent<UISpriteWidget>();
        original.atlas = atlas;
        original.spriteName = "Violet";
        original.fillAmount = 0.5f;
        GameObject copy = (GameObject)Object.Instantiate(template);
        copy.name = "Sample Violet";
        Transform t = copy.transform;
        t.parent = panel.transform;
        t.localPosition = new Vector3(200f, -250f, 0f);
        t.localScale = new Vector3(100f, 100f, 1f);
        copy.SetActive(true);
        UISpriteWidget copied = copy.GetComponent<UISpriteWidget>();
        Debug.Log("ui copy atlas=" + (copied.atlas == atlas) + " sprite=" + copied.spriteName + " fill=" + copied.fillAmount
            + " valid=" + copied.isValid);
        Object.Destroy(template);
    }

    void LateUpdate()
    {
        if (++mFrame != 2)
            return;
        UIList<UIDrawBatch> clip = mPanels[0].drawBatches;
        UIList<UIDrawBatch> fade = mPanels[1].drawBatches;
        if (clip.size == 1 && fade.size == 1)
            Debug.Log("ui batches triangles=" + clip[0].triangleCount + "," + fade[0].triangleCount
                + " clip=" + clip[0].clipMode + "," + fade[0].clipMode);
        for (int i = 0; i < mPanels.Length; ++i)
            Debug.Log("ui panel " + mPanels[i].name + " batches=" + mPanels[i].drawBatches.size);
    }

    // A round trip through the persistent-data folder, and a name reaching out of it refused.
    void LogFiles()
    {
        bool wrote = UITools.WriteFile("ui-sample.txt", Encoding.UTF8.GetBytes("kit"));
        byte[] read = UITools.ReadFile("ui-sample.txt");
        bool escaped = UITools.WriteFile("../x", Encoding.UTF8.GetBytes("out"));
        byte[] outside = UITools.ReadFile("../x");
        Debug.Log("ui files write=" + wrote + " read=" + (read != null ? Encoding.UTF8.GetString(read) : "null")
            + " escape-write=" + escaped + " escape-read=" + (outside != null ? "bytes" : "null"));
    }
}
