using System.Text;
using KestoEngine;

// The UI sample scene's frame: a panel root on the UI layer with two quad widgets on two
// materials, the second at half alpha. Each LateUpdate does what the panel will do itself:
// rebuild the widgets, append each material's quads and upload them to its batch; the first
// batch is soft-clipped to a rectangle narrower than its widget.
//
// On the 640 x 960 screen the UI camera maps one unit to one pixel from the centre, y up:
// widget A (0.8, 0.4, 0.2) is 200 x 200 centred on (-150, 200), columns 70-270 and rows
// 180-380; its batch keeps x -210..-90 (columns 110-230) with a 10-unit soft edge. Widget B
// (1, 1, 1, 0.5) is 200 x 200 centred on (150, 200), columns 370-570, over the main camera's
// (0.2, 0.2, 0.6).
public class SampleUIFrame : MonoBehaviour
{
    public const int UILayer = 8;

    UIWidgetPanel mPanel;
    SampleQuadWidget[] mWidgets;
    Material[] mMaterials;
    UIDrawBatch[] mBatches;
    UIList<Vector3> mVerts = new UIList<Vector3>();
    UIList<Vector2> mUVs = new UIList<Vector2>();
    UIList<Color32> mColors = new UIList<Color32>();
    int mFrame;

    void Start()
    {
        Time.captureFramerate = 50;
        var root = new GameObject("Sample UI Root");
        root.layer = UILayer;
        mPanel = root.AddComponent<UIWidgetPanel>();

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        mMaterials = new Material[] { new Material(shader), new Material(shader) };
        mMaterials[0].name = "Sample UI A";
        mMaterials[1].name = "Sample UI B";

        mWidgets = new SampleQuadWidget[2];
        mBatches = new UIDrawBatch[2];
        Vector3[] places = { new Vector3(-150f, 200f, 0f), new Vector3(150f, 200f, 0f) };
        Color[] colors = { new Color(0.8f, 0.4f, 0.2f, 1f), new Color(1f, 1f, 1f, 0.5f) };
        for (int i = 0; i < 2; ++i)
        {
            SampleQuadWidget widget = UITools.CreateWidget<SampleQuadWidget>(root);
            widget.name = "Sample Quad " + (char)('A' + i);
            widget.transform.localPosition = places[i];
            widget.transform.localScale = new Vector3(200f, 200f, 1f);
            widget.color = colors[i];
            widget.material = mMaterials[i];
            mWidgets[i] = widget;

            var batchObject = new GameObject("Sample UI Batch " + mMaterials[i].name);
            DontDestroyOnLoad(batchObject);
            batchObject.layer = UILayer;
            mBatches[i] = batchObject.AddComponent<UIDrawBatch>();
            mBatches[i].material = mMaterials[i];
        }
        mBatches[0].clipMode = UIClipMode.Soft;
        mBatches[0].clipRect = new Vector4(-150f, 200f, 60f, 100f);
        mBatches[0].clipEdge = new Vector2(10f, 10f);

        Debug.Log("ui widgets depth=" + mWidgets[0].depth + "," + mWidgets[1].depth
            + " panel=" + (mWidgets[0].panel == mPanel && mWidgets[1].panel == mPanel)
            + " layer=" + mWidgets[0].gameObject.layer);
        LogFiles();
    }

    void LateUpdate()
    {
        bool[] changed = new bool[2];
        for (int i = 0; i < 2; ++i)
            if (mWidgets[i].Rebuild(mPanel, true))
                changed[i] = true;
        for (int m = 0; m < 2; ++m)
        {
            if (!changed[m])
                continue;
            for (int i = 0; i < 2; ++i)
                if (mWidgets[i].material == mMaterials[m] && mWidgets[i].isShown)
                    mWidgets[i].AppendTo(mVerts, mUVs, mColors, null, null);
            mBatches[m].Upload(mVerts, null, null, mUVs, mColors);
            mVerts.Clear();
            mUVs.Clear();
            mColors.Clear();
        }
        Transform panelTransform = mPanel.transform;
        for (int m = 0; m < 2; ++m)
        {
            Transform t = mBatches[m].ownTransform;
            t.position = panelTransform.position;
            t.rotation = panelTransform.rotation;
            t.localScale = panelTransform.lossyScale;
        }
        if (++mFrame == 2)
            Debug.Log("ui batches triangles=" + mBatches[0].triangleCount + "," + mBatches[1].triangleCount
                + " clip=" + mBatches[0].clipMode + "," + mBatches[1].clipMode);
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
