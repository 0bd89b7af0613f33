using System.Collections;
using KestoEngine;
using KestoScript.Lang;

// The touch-code scanner: an invisible grid of 8 x 6 cells of a fixed physical size in the middle
// of the screen. Four taps of the second finger give four symbols, a code looked up in the code
// table; the scan panel hears of every step by messages sent by name. A cover slides over the
// screen before input begins. Kept as the C# the dialect's compiler makes of it.
public class CodeScanner : MonoBehaviour
{
    public const string StartText = "CodeScanner: start";
    public const string CameraName = "ScanCamera";
    public const string BackgroundName = "ScanBackground";
    public const string MarkerParentName = "ScanMarkers";
    public const string GridName = "ScanGrid";
    public const string PanelName = "CodeScanPanel";
    public const string PlanePrefab = "Scanner/Plane";
    public const string MarkerPrefab = "Scanner/Marker";
    public const string CardPlaneName = "CardPlane";
    public const string CoverPlaneName = "CoverPlane";
    public const string CoverPrefix = "Scanner/Covers/";
    public const string DebugCoverName = "cover_debug";
    public const string PlaneShader = "Kesto Game/Scan Plane";
    public const string TapMarkerPrefix = "TapMarker";
    public const string ColumnMarkerPrefix = "ColumnMarker";
    public const string DebugStyleName = "box";
    public const string Separator = "\n";
    public const string CellKeySeparator = "_";
    public static readonly string[] Symbols = { "A", "B", "C", "D" };

    public const int Columns = 8;
    public const int Rows = 6;

    public GUISkin guiSkin;
    public GUIStyle debugStyle;
    public GameObject cameraObject;
    public GameObject backgroundPlane;
    public GameObject markerParent;
    public GameObject gridPlane;
    public GameObject[] tapMarkers;
    public GameObject[] columnMarkers;
    public GameObject cardPlane;
    public GameObject coverPlane;
    public string coverTextureName = "";
    public Texture coverTexture;
    public string codeText = "";
    public string submittedCode = "";
    public Hashtable cellSymbols = new ScriptTable();
    public string objectTag = GameNames.ViewerTag;
    public GameObject panelObject;
    public bool simulateDevice;
    public float mmPerInch = 25.4f;
    public float cardWidthMm = 54.0f;
    public float cardHeightMm = 84.5f;
    public float gridWidthMm = 38.5f;
    public float gridHeightMm = 29.0f;
    public float cardOffsetMm = 14.5f;
    public float cardOffsetPx;
    public int designWidth = 480;
    public int designHeight = 800;
    public float screenWidth;
    public float screenHeight;
    public float dpi;
    public float layoutScale;
    public float scaleX;
    public float scaleY;
    public float gridWidthPx;
    public float gridHeightPx;
    public float gridLeft;
    public float gridBottom;
    public float gridRight;
    public float gridTop;
    public int tapCount;
    public int touchCount;
    public int tapX;
    public int tapY;
    public bool tapStarted;
    public float cellWidth;
    public float cellHeight;
    public int coverReferenceHeight = 960;
    public int coverStopY;
    public bool coverArrived;
    public bool accepting;
    public bool codeAccepted;
    public int stepCounter;
    public int secondsCounter;
    public int countdown = -1;

    // The cell of column c and row r: its key in the symbol table.
    public static string CellKey(int column, int row)
    {
        return TextJoin.Join(TextJoin.Join(column, CellKeySeparator), row);
    }

    // Four symbols, twelve cells each, in a diagonal pattern.
    public static string SymbolAt(int column, int row)
    {
        return Symbols[(column + 2 * row) % 4];
    }

    void Awake()
    {
        for (int c = 0; c < Columns; c++)
            for (int r = 0; r < Rows; r++)
                cellSymbols[CellKey(c, r)] = SymbolAt(c, r);
    }

    // The screen's pixels, or the simulated device's.
    public void MeasureScreen()
    {
        screenWidth = Screen.width;
        screenHeight = Screen.height;
        dpi = Screen.dpi;
        if (simulateDevice)
        {
            screenWidth = 720f;
            screenHeight = 1280f;
            dpi = 320f;
            coverTextureName = DebugCoverName;
        }
    }

    // Scales, the grid in whole cells and its bounds, and the cover's stop line, from the screen.
    public void ComputeLayout()
    {
        scaleX = screenWidth / designWidth;
        scaleY = screenHeight / designHeight;
        layoutScale = scaleX < scaleY ? scaleX : scaleY;
        gridWidthPx = WholePixels(gridWidthMm / mmPerInch * dpi);
        gridHeightPx = WholePixels(gridHeightMm / mmPerInch * dpi);
        cellWidth = WholePixels(gridWidthPx / Columns);
        cellHeight = WholePixels(gridHeightPx / Rows);
        gridWidthPx = cellWidth * Columns;
        gridHeightPx = cellHeight * Rows;
        gridLeft = (screenWidth - gridWidthPx) / 2f;
        gridBottom = (screenHeight - gridHeightPx) / 2f;
        gridRight = gridLeft + gridWidthPx;
        gridTop = gridBottom + gridHeightPx;
        cardOffsetPx = WholePixels(cardOffsetMm / mmPerInch * dpi);
        coverStopY = StopLine(screenHeight, coverReferenceHeight);
    }

    // In floating point, truncated only at the end.
    public static int StopLine(float screenHeight, int referenceHeight)
    {
        return (int)((232f + screenHeight / 2f - 540f) * referenceHeight / screenHeight * 10f);
    }

    // Truncation toward zero; a value outside the 32-bit range is an error.
    static int WholePixels(float value)
    {
        return checked((int)value);
    }

    void Start()
    {
        ScriptLog.Log(StartText);
        MeasureScreen();
        ComputeLayout();
        ScriptLog.Log(TextJoin.Join("scaleX ", scaleX));
        ScriptLog.Log(TextJoin.Join("scaleY ", scaleY));

        cameraObject = GameObject.Find(CameraName);
        Camera camera = cameraObject.GetComponent<Camera>();
        camera.orthographicSize = camera.orthographicSize * layoutScale;

        backgroundPlane = GameObject.Find(BackgroundName);
        backgroundPlane.transform.localScale = new Vector3(screenWidth, 0f, screenHeight);
        FitPlaneMaterial(backgroundPlane, screenWidth, screenHeight, 0f);

        gridPlane = GameObject.Find(GridName);
        ScriptLog.Log(TextJoin.Join("grid ", TextJoin.Join(gridWidthPx, TextJoin.Join(" x ", TextJoin.Join(gridHeightPx, " x 10")))));
        gridPlane.transform.localScale = new Vector3(gridWidthPx, gridHeightPx, 10f);
        FitPlaneMaterial(gridPlane, gridWidthPx, gridHeightPx, 0f);
        ScriptLog.Log(TextJoin.Join("bounds ", TextJoin.Join(gridLeft, TextJoin.Join(" ", TextJoin.Join(gridBottom,
            TextJoin.Join(" ", TextJoin.Join(gridRight, TextJoin.Join(" ", gridTop))))))));

        markerParent = GameObject.Find(MarkerParentName);
        SpawnMarkers();

        Object plane = Resources.Load(PlanePrefab, typeof(GameObject));
        cardPlane = (GameObject)Instantiate(plane, new Vector3(0f, -cardOffsetPx * 10f, -2f), Quaternion.identity);
        cardPlane.name = CardPlaneName;
        cardPlane.tag = objectTag;
        UsePlaneShader(cardPlane);
        ScriptLog.Log(TextJoin.Join("card ", TextJoin.Join(cardWidthMm, TextJoin.Join(" ", TextJoin.Join(mmPerInch,
            TextJoin.Join(" ", TextJoin.Join(dpi, TextJoin.Join(" ", Screen.dpi))))))));
        cardPlane.transform.Rotate(90f, 180f, 0f);
        cardPlane.transform.localScale = new Vector3(WholePixels(cardWidthMm / mmPerInch * ScreenMetrics.referenceDpi), 1f,
            WholePixels(cardHeightMm / mmPerInch * ScreenMetrics.referenceDpi));
        SetAlpha(cardPlane, 0f);

        coverTexture = (Texture)Instantiate(Resources.Load(TextJoin.Join(CoverPrefix, coverTextureName), typeof(Texture)));

        coverPlane = (GameObject)Instantiate(plane, new Vector3(-3f, 0f, -10f), Quaternion.identity);
        coverPlane.name = CoverPlaneName;
        coverPlane.tag = objectTag;
        UsePlaneShader(coverPlane);
        coverPlane.renderer.material.mainTexture = coverTexture;
        SetAlpha(coverPlane, 1f);
        coverPlane.transform.Rotate(90f, 180f, 0f);
        coverPlane.transform.localScale = new Vector3(screenWidth, 1f, screenHeight);

        panelObject = GameObject.Find(PanelName);
        panelObject.SendMessage("MoveScanArea", cardPlane.transform.position.y);
        Vector3 cardScale = cardPlane.transform.localScale * ScreenMetrics.widthRatio;
        ScriptLog.Log(TextJoin.Join("card scale ", TextJoin.Join(cardScale, TextJoin.Join(" ", ScreenMetrics.widthRatio))));
        panelObject.SendMessage("MatchScanArea", cardScale);
        panelObject.SendMessage("HideAll", SendMessageOptions.RequireReceiver);

        cardPlane.transform.parent = markerParent.transform;
        cardPlane.SetActive(false);
    }

    // A shader name that finds nothing keeps the plane's own shader: none would leave it bare.
    static void UsePlaneShader(GameObject plane)
    {
        Shader shader = Shader.Find(PlaneShader);
        if (shader != null)
            plane.renderer.material.shader = shader;
    }

    static void FitPlaneMaterial(GameObject plane, float width, float height, float alpha)
    {
        Material material = plane.renderer.material;
        material.mainTextureScale = new Vector2(width / 100f, height / 100f);
        Color c = material.color;
        material.color = new Color(c.r, c.g, c.b, alpha);
    }

    static void SetAlpha(GameObject go, float alpha)
    {
        Material material = go.renderer.material;
        Color c = material.color;
        material.color = new Color(c.r, c.g, c.b, alpha);
    }

    void SpawnMarkers()
    {
        tapMarkers = new GameObject[5];
        columnMarkers = new GameObject[5];
        Object prefab = Resources.Load(MarkerPrefab, typeof(GameObject));
        for (int i = 0; i < 5; i++)
        {
            tapMarkers[i] = (GameObject)Instantiate(prefab, transform.position, Quaternion.identity);
            tapMarkers[i].name = TextJoin.Join(TapMarkerPrefix, i);
            tapMarkers[i].transform.parent = markerParent.transform;
            columnMarkers[i] = (GameObject)Instantiate(prefab, transform.position, Quaternion.identity);
            columnMarkers[i].name = TextJoin.Join(ColumnMarkerPrefix, i);
            columnMarkers[i].transform.parent = markerParent.transform;
        }
        ResetMarkers();
    }

    void ResetMarkers()
    {
        for (int i = 0; i < 5; i++)
        {
            PlaceMarker(tapMarkers[i], 0.3f);
            PlaceMarker(columnMarkers[i], 0f);
        }
        codeText = "";
        tapCount = 0;
    }

    void PlaceMarker(GameObject marker, float alpha)
    {
        marker.transform.position = new Vector3(-10000f, -10000f, -50f);
        Vector3 s = marker.transform.localScale;
        marker.transform.localScale = new Vector3(cellWidth, cellHeight, s.z);
        SetAlpha(marker, alpha);
    }

    static void SetX(GameObject go, float x)
    {
        Vector3 p = go.transform.position;
        go.transform.position = new Vector3(x, p.y, p.z);
    }

    static void SetY(GameObject go, float y)
    {
        Vector3 p = go.transform.position;
        go.transform.position = new Vector3(p.x, y, p.z);
    }

    void Update()
    {
        touchCount = simulateDevice ? 2 : Input.touchCount;
        // The last tap marker is the touch indicator, centred on the screen's upper-left corner
        // while a finger is down: a read-out of the debug mode, beside its text box. Drawn for a
        // player it is a quarter of a cell blinking in the corner at every touch.
        tapMarkers[4].renderer.enabled = simulateDevice;
        if (touchCount == 0)
        {
            SetX(tapMarkers[4], -10000f);
            SetY(tapMarkers[4], -10000f);
        }
        else
        {
            SetX(tapMarkers[4], -screenWidth / 2f * 10f);
            SetY(tapMarkers[4], screenHeight / 2f * 10f);
        }
        if (accepting && touchCount > 1)
        {
            tapStarted = false;
            if (simulateDevice)
            {
                tapX = (int)Input.mousePosition.x;
                tapY = (int)Input.mousePosition.y;
                tapStarted = Input.GetMouseButtonDown(0);
            }
            else
            {
                Touch touch = Input.GetTouch(1);
                tapX = (int)touch.position.x;
                tapY = (int)touch.position.y;
                tapStarted = touch.phase == TouchPhase.Began;
            }
            if (tapStarted && gridLeft + 1f < tapX && tapX < gridRight - 1f && gridBottom + 1f < tapY && tapY < gridTop - 1f)
                TakeTap();
        }
        ShowStep(tapCount + 1);
    }

    void TakeTap()
    {
        countdown = 5;
        int column = (int)((tapX - gridLeft) / cellWidth);
        int row = (int)((tapY - gridBottom) / cellHeight);
        ScriptLog.Log(TextJoin.Join("cell ", TextJoin.Join(column, TextJoin.Join(" ", row))));
        codeText = TextJoin.Join(codeText, cellSymbols[CellKey(column, row)]);
        ScriptLog.Log(TextJoin.Join("code ", codeText));
        if (tapCount == 3)
        {
            SubmitCode();
            tapCount = 0;
            return;
        }
        float x = (column * cellWidth + cellWidth / 2f - gridWidthPx / 2f) * 10f;
        float y = (row * cellHeight + cellHeight / 2f - gridHeightPx / 2f) * 10f;
        SetX(tapMarkers[tapCount], x);
        SetY(tapMarkers[tapCount], y);
        SetX(columnMarkers[tapCount], x);
        SetY(columnMarkers[tapCount], screenHeight / 2f * 10f);
        tapCount = tapCount + 1;
        panelObject.SendMessage("PlayClick", SendMessageOptions.RequireReceiver);
    }

    void ShowStep(int n)
    {
        panelObject.SendMessage("ShowNumber", n);
    }

    void FixedUpdate()
    {
        if (accepting && panelObject != null)
            panelObject.SendMessage("ShowGuides", SendMessageOptions.RequireReceiver);
        if (!coverArrived)
            MoveCover();
        else
            HideClearCover();
        stepCounter = stepCounter + 1;
        if (stepCounter > 49)
        {
            stepCounter = 0;
            CountSecond();
        }
        if (countdown == 0)
        {
            ResetMarkers();
            if (!codeAccepted)
            {
                panelObject.SendMessage("ClearResult", true);
                accepting = true;
            }
            else
            {
                panelObject.SendMessage("MarkReady", SendMessageOptions.RequireReceiver);
            }
        }
    }

    void CountSecond()
    {
        secondsCounter = secondsCounter + 1;
        countdown = countdown - 1;
        if (countdown < -1)
            countdown = -1;
    }

    void MoveCover()
    {
        Vector3 p = coverPlane.transform.localPosition;
        if (p.y > -coverStopY)
        {
            coverPlane.transform.localPosition = new Vector3(p.x, p.y - 50f, p.z);
            return;
        }
        coverPlane.transform.localPosition = new Vector3(p.x, -coverStopY, p.z);
        coverArrived = true;
        accepting = true;
        MotionTween.TintToward(coverPlane, new ScriptTable("tint", Color.clear, "duration", 1.0f));
    }

    // Once its tint has run out to clear, the screen-sized cover shows nothing: drawn on, it
    // would cost a blend of every pixel of the screen each frame.
    void HideClearCover()
    {
        Renderer cover = coverPlane != null ? coverPlane.renderer : null;
        if (cover != null && cover.enabled && cover.material.color.a <= 0.004f)
            cover.enabled = false;
    }

    void SubmitCode()
    {
        accepting = false;
        submittedCode = codeText;
        countdown = 2;
        if (CodeTable.ContainsCode(submittedCode))
        {
            codeAccepted = true;
            panelObject.SendMessage("MarkReady", SendMessageOptions.RequireReceiver);
            panelObject.SendMessage("SetCode", submittedCode);
        }
        if (codeAccepted)
        {
            panelObject.SendMessage("ShowResult", true);
            panelObject.SendMessage("PlayFinish", SendMessageOptions.RequireReceiver);
        }
        else
        {
            panelObject.SendMessage("PlayNotice", SendMessageOptions.RequireReceiver);
            panelObject.SendMessage("ShowResult", false);
        }
        ResetMarkers();
    }

    void OnGUI()
    {
        if (!simulateDevice)
            return;
        guiSkin = GUI.skin;
        debugStyle = guiSkin.GetStyle(DebugStyleName);
        debugStyle.fontSize = 12;
        debugStyle.border = new RectOffset(1, 1, 1, 1);
        debugStyle.normal.textColor = Color.gray;
        debugStyle.normal.background = null;
        Camera camera = cameraObject.GetComponent<Camera>();
        object[] parts = {
            "touches ", touchCount, "width ", screenWidth, "height ", screenHeight, "grid w ", gridWidthPx,
            "grid h ", gridHeightPx, "dpi ", dpi, "ortho ", camera.orthographicSize, "scaleX ", scaleX,
            "scaleY ", scaleY, "tapX ", tapX, "tapY ", tapY, "left ", gridLeft, "bottom ", gridBottom,
            "right ", gridRight, "top ", gridTop, "cell w ", cellWidth, "cell h ", cellHeight,
            "seconds ", TextJoin.Join(secondsCounter, " s"), "countdown ", countdown, "code ", codeText,
            "submitted ", submittedCode, "accepting ", accepting, "cover ", coverArrived,
        };
        string text = "";
        for (int i = 0; i < parts.Length; i += 2)
        {
            if (i > 0)
                text = TextJoin.Join(text, Separator);
            text = TextJoin.Join(text, TextJoin.Join(parts[i], parts[i + 1]));
        }
        GUI.Box(new Rect(0f, screenHeight / 2f, screenWidth / 2f, screenHeight / 2f), text, debugStyle);
    }
}
