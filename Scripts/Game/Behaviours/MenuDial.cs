using KestoEngine;

// The rotary touch selector: eight trigger zones in a square ring around the dial; a finger
// sliding from zone to zone steps the shared cursor through the screen's list, with wrap.
public class MenuDial : MonoBehaviour
{
    public static int currentSegment;
    public static int previousSegment;
    public static bool segmentChanged;
    public static bool tracking;
    public static bool dragging;
    public static int itemCount = 10;
    public static int cursorIndex;
    public static int lastCursorIndex;

    public GameObject segmentPrefab;
    public GameObject tracker;
    public GameObject indicator;
    public Camera touchCamera;
    public GameObject[] segments = new GameObject[8];
    public Vector3[] segmentOffsets = new Vector3[8];
    public int turnStep = 2;
    public int turnAngle;
    public int turnCount = 1;

    void Start()
    {
        BuildSegments();
    }

    void Update()
    {
        TrackTouch();
    }

    // Zone 0 is top-left; the numbers run clockwise, so zones 7 and 0 are neighbours.
    public void BuildSegments()
    {
        segmentOffsets = new Vector3[] {
            new Vector3(-0.33f, 0.33f, 0f), new Vector3(0f, 0.33f, 0f), new Vector3(0.33f, 0.33f, 0f),
            new Vector3(0.33f, 0f, 0f), new Vector3(0.33f, -0.33f, 0f), new Vector3(0f, -0.33f, 0f),
            new Vector3(-0.33f, -0.33f, 0f), new Vector3(-0.33f, 0f, 0f),
        };
        segments = new GameObject[8];
        for (int i = 0; i < 8; ++i)
        {
            GameObject zone = (GameObject)Instantiate(segmentPrefab);
            segments[i] = zone;
            zone.name = GameNames.DialZonePrefix + i;
            Vector3 scale = zone.transform.localScale;
            zone.transform.parent = transform;
            zone.transform.localPosition = segmentOffsets[i];
            zone.transform.localScale = scale;
        }
        tracker = (GameObject)Instantiate(tracker);
    }

    public void TrackTouch()
    {
        if (Input.GetMouseButtonDown(0))
            dragging = true;
        if (dragging)
        {
            Vector3 p = touchCamera.ScreenToWorldPoint(Input.mousePosition);
            tracker.transform.position = new Vector3(p.x, p.y, 1f);
            if (segmentChanged)
                StepIndicatorFrame();
        }
        if (Input.GetMouseButtonUp(0))
        {
            dragging = false;
            tracking = false;
            tracker.transform.position = new Vector3(0f, 0f, 100f);
        }
    }

    // True once after every change of the cursor.
    public static bool CheckCursorMoved()
    {
        if (lastCursorIndex == cursorIndex)
            return false;
        lastCursorIndex = cursorIndex;
        return true;
    }

    public void TurnIndicator(float direction)
    {
        if (direction < 0f)
            turnAngle -= turnStep;
        else if (direction > 0f)
            turnAngle += turnStep;
        if (turnCount >= 30)
        {
            segmentChanged = false;
            turnCount = 0;
        }
        indicator.transform.rotation = Quaternion.Euler(0f, 0f, turnAngle);
        turnCount += 1;
    }

    // The indicator's frame follows the zone move: forward or back through frames 0-2.
    public void StepIndicatorFrame()
    {
        int delta = currentSegment - previousSegment;
        UISpriteWidget sprite = indicator.GetComponent<UISpriteWidget>();
        int frame = int.Parse(sprite.spriteName.Substring(4, 3), System.Globalization.CultureInfo.InvariantCulture);
        bool step = true;
        if (delta == 1 || delta == -7)
            frame = frame + 1 > 2 ? 0 : frame + 1;
        else if (delta == -1 || delta == 7)
            frame = frame - 1 < 0 ? 2 : frame - 1;
        else
            step = false;
        if (step)
            sprite.spriteName = GameNames.DialIndicatorPrefix + frame.ToString(GameNames.DialIndicatorFormat, System.Globalization.CultureInfo.InvariantCulture);
        segmentChanged = false;
    }
}
