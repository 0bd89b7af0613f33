using KestoEngine;

// The GUI sample folder's script: a box, a label and a button on the built-in game skin and a
// 64 x 64 checker fitted into a wider rectangle (bands of the box left and right of it), over a
// cube drawn each frame by Graphics.DrawMesh below them. A press and release on the button logs
// "imgui button pressed frame=N" in the release's frame.
// Below them a window laid out by the automatic layout (a toolbar and a slider in the window
// style's padding, the whole window draggable) and a scroll view over a column of labels. The
// session drags the window by its title bar, taps the toolbar's second button and drags the
// slider's thumb; each change logs an "imgui window" line.
// At the bottom an area laid out in a row: a label, a text field and a password field that take
// their text from the on-screen keyboard, and a button. The text field logs its text and
// GUI.changed whenever either moves; the password field logs only that it changed and the new
// length. When the device settings allow no camera at start,
// the script asks for it and logs the grant the engine's dialog gives and the request's answer.
public class SampleGUI : MonoBehaviour
{
    public static readonly Rect kBox = new Rect(40, 40, 560, 320);
    public static readonly Rect kLabel = new Rect(60, 70, 300, 40);
    public static readonly Rect kButton = new Rect(60, 160, 240, 100);
    // The checker is square: fitted, it covers (360, 120, 200, 200).
    public static readonly Rect kTexture = new Rect(340, 120, 240, 200);
    // The row starts at the area's corner, its entries 4 apart (their margins): the label covers
    // (36, 906, 110, 40), the text field (150, 906, 155, 40), the password field
    // (309, 906, 155, 40), the button (468, 906, 124, 40).
    public static readonly Rect kFieldArea = new Rect(36, 906, 568, 48);
    static readonly Color kCellA = new Color(1.0f, 0.8f, 0.2f, 1);
    static readonly Color kCellB = new Color(0.2f, 0.3f, 0.9f, 1);

    // Sized to its contents: a 300 wide toolbar and slider with the button's and the slider's
    // margins of 4 inside the window's padding (8, 8, 40, 8), the top one its title bar.
    static readonly Rect kWindow = new Rect(40, 380, 316, 104);
    static readonly Rect kScrollView = new Rect(400, 380, 200, 160);
    static readonly Rect kScrollContent = new Rect(0, 0, 180, 240);
    static readonly string[] kTools = { "One", "Two", "Three" };
    // 2 pixels per value on the 300 wide slider (its track padding -1 each side, a 10 wide thumb).
    const float kSliderEnd = 146;

    Rect m_WindowRect = kWindow;
    int m_Selected;
    float m_Slider = 30;
    Vector2 m_Scroll;
    Texture2D m_Checker;
    Mesh m_Cube;
    Material m_Material;
    AsyncOperation m_Request;
    bool m_Granted;
    bool m_Answered;
    string m_Text = "";
    string m_Password = "";

    void Start()
    {
        // Four by four cells of 16 texels.
        m_Checker = new Texture2D(64, 64, TextureFormat.ARGB32, false);
        m_Checker.filterMode = FilterMode.Point;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                m_Checker.SetPixel(x, y, ((x / 16) + (y / 16)) % 2 == 0 ? kCellA : kCellB);
        m_Checker.Apply();
        m_Cube = Cube();
        m_Material = new Material(Shader.Find("Sample/Unlit Texture"));
        m_Material.mainTexture = m_Checker;
        // The capture devices the device settings allowed at start.
        Debug.Log("imgui authorization webcam=" + Application.HasUserAuthorization(UserAuthorization.WebCam)
            + " microphone=" + Application.HasUserAuthorization(UserAuthorization.Microphone));
        // Without the camera allowed at start, ask for it: the engine's dialog answers.
        if (!Application.HasUserAuthorization(UserAuthorization.WebCam))
        {
            m_Request = Application.RequestUserAuthorization(UserAuthorization.WebCam);
            Debug.Log("imgui authorization requested webcam");
        }
        Debug.Log("imgui sample ready: checker " + m_Checker.width + "x" + m_Checker.height + ", cube " + m_Cube.vertexCount + " vertices");
    }

    void Update()
    {
        if (m_Request != null && !m_Granted && Application.HasUserAuthorization(UserAuthorization.WebCam))
        {
            m_Granted = true;
            Debug.Log("imgui authorization granted webcam=True frame=" + Time.frameCount);
        }
        if (m_Request != null && !m_Answered && m_Request.isDone)
        {
            m_Answered = true;
            Debug.Log("imgui authorization answered webcam=" + Application.HasUserAuthorization(UserAuthorization.WebCam)
                + " frame=" + Time.frameCount);
        }
        Quaternion turn = Quaternion.Euler(30, 45, 0);
        Graphics.DrawMesh(m_Cube, new Vector3(0, -2.2f, 0), turn, m_Material, 0);
    }

    void OnGUI()
    {
        // The dialog takes every GUI event while it shows.
        if (m_Request != null && !m_Request.isDone)
            Debug.Log("imgui event during the dialog type=" + Event.current.type);
        GUI.Box(kBox, "Kesto GUI");
        GUI.Label(kLabel, "A label on the game skin");
        if (GUI.Button(kButton, "Press"))
            Debug.Log("imgui button pressed frame=" + Time.frameCount);
        GUI.DrawTexture(kTexture, m_Checker, GUI.ScaleMode.ScaleToFit);

        Rect moved = GUI.Window(1, m_WindowRect, DoWindow, "Window");
        if (moved != m_WindowRect)
        {
            m_WindowRect = moved;
            Debug.Log("imgui window rect=" + moved.x + "," + moved.y + "," + moved.width + "," + moved.height);
        }

        m_Scroll = GUI.BeginScrollView(kScrollView, m_Scroll, kScrollContent);
        for (int i = 0; i < 8; ++i)
            GUI.Label(new Rect(0, i * 30, kScrollContent.width, 30), "Row " + i);
        GUI.EndScrollView();

        GUILayout.BeginArea(kFieldArea);
        GUILayout.BeginHorizontal();
        GUILayout.Label("Name", GUILayout.Width(110), GUILayout.Height(40));
        GUI.changed = false;
        string text = GUILayout.TextField(m_Text, GUILayout.Width(155), GUILayout.Height(40));
        if (text != m_Text || GUI.changed)
            Debug.Log("imgui text field text=" + text + " changed=" + GUI.changed + " frame=" + Time.frameCount);
        m_Text = text;

        GUI.changed = false;
        string password = GUILayout.PasswordField(m_Password, '*', GUILayout.Width(155), GUILayout.Height(40));
        if (GUI.changed)
            Debug.Log("imgui password field changed length=" + password.Length + " frame=" + Time.frameCount);
        m_Password = password;
        if (GUILayout.Button("OK", GUILayout.Width(124), GUILayout.Height(40)))
            Debug.Log("imgui area button pressed frame=" + Time.frameCount);
        GUILayout.EndHorizontal();
        GUILayout.EndArea();
    }

    void DoWindow(int id)
    {
        int selected = GUI.Toolbar(GUILayoutUtility.GetRect(300, 40, GUI.skin.button), m_Selected, kTools);
        if (selected != m_Selected)
        {
            m_Selected = selected;
            Debug.Log("imgui window selection=" + selected);
        }
        float value = GUI.HorizontalSlider(GUILayoutUtility.GetRect(300, 12, GUI.skin.horizontalSlider), m_Slider, 0, kSliderEnd);
        if (value != m_Slider)
        {
            m_Slider = value;
            Debug.Log("imgui window slider=" + value);
        }
        GUI.DragWindow();
    }

    static Mesh Cube()
    {
        Vector3[] corners = {
            new Vector3(-1, -1, -1), new Vector3(1, -1, -1), new Vector3(1, 1, -1), new Vector3(-1, 1, -1),
            new Vector3(-1, -1, 1), new Vector3(1, -1, 1), new Vector3(1, 1, 1), new Vector3(-1, 1, 1),
        };
        int[][] faces = { new[] { 0, 3, 2, 1 }, new[] { 5, 6, 7, 4 }, new[] { 4, 7, 3, 0 }, new[] { 1, 2, 6, 5 }, new[] { 3, 7, 6, 2 }, new[] { 4, 0, 1, 5 } };
        var vertices = new Vector3[24];
        var uv = new Vector2[24];
        var triangles = new int[36];
        for (int f = 0; f < 6; ++f)
        {
            for (int k = 0; k < 4; ++k)
                vertices[f * 4 + k] = corners[faces[f][k]] * 0.8f;
            uv[f * 4] = new Vector2(0, 0);
            uv[f * 4 + 1] = new Vector2(0, 1);
            uv[f * 4 + 2] = new Vector2(1, 1);
            uv[f * 4 + 3] = new Vector2(1, 0);
            int[] quad = { 0, 1, 2, 0, 2, 3 };
            for (int t = 0; t < 6; ++t)
                triangles[f * 6 + t] = f * 4 + quad[t];
        }
        var mesh = new Mesh();
        mesh.vertices = vertices;
        mesh.uv = uv;
        mesh.triangles = triangles;
        mesh.RecalculateBounds();
        return mesh;
    }
}
