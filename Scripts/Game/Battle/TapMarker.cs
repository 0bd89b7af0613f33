using System.Collections;
using KestoEngine;

// One tap marker: shows up on a grid cell, may glide to another, and lives for a time; a tap
// rates it by how early it came.
public class TapMarker : MonoBehaviour
{
    public const string FrameChildName = "Frame";
    public const string MarkChildName = "Mark";
    public const string TapMessage = "OnTapped";
    public const string Tag = "TapMarker";

    // The frame's animation by kind.
    public static readonly string[] FramePrefixes = { "mframe0_", "mframe1_", "mframe2_", "mframe3_", "mframe4_" };
    // The mark's (sprite name, frame prefix) pairs: kinds 0 and 1 by variant, kind 2 by variant,
    // kind 3, kind 4.
    public static readonly string[][] CommonMarks = {
        new[] { "mark_a0", "mark_a0_" }, new[] { "mark_a1", "mark_a1_" },
        new[] { "mark_a2", "mark_a2_" }, new[] { "mark_a3", "mark_a3_" },
    };
    public static readonly string[][] HeavyMarks = {
        new[] { "mark_b0", "mark_b0_" }, new[] { "mark_b1", "mark_b1_" },
        new[] { "mark_b2", "mark_b2_" }, new[] { "mark_b3", "mark_b3_" },
    };
    public static readonly string[] TwinMark = { "mark_twin", "mark_twin_" };
    public static readonly string[] HealMark = { "mark_heal", "mark_heal_" };

    public TapMarkerData data;
    public TapGrid grid;
    public UIWidget markWidget;
    public UIWidget frameWidget;
    public UIMessageOnEvent clickMessage;
    public TapRating rating;
    public float timeLeft;
    public int state;
    public bool tapped;
    public bool moveStarted;

    public GameObject Init(Hashtable table, TapGrid grid)
    {
        this.grid = grid;
        state = (int)TapMarkerState.Created;
        data = new TapMarkerData(table);
        timeLeft = data.lifetime;
        float side = grid.cellSize * 1.2f;
        ((BoxCollider)GetComponent(typeof(BoxCollider))).size = new Vector3(side, side, 0f);
        Transform frame = transform.FindChild(FrameChildName);
        Transform mark = transform.FindChild(MarkChildName);
        frameWidget = frame.GetComponent<UIWidget>();
        markWidget = mark.GetComponent<UIWidget>();
        frame.GetComponent<UISpriteFrameAnimation>().framePrefix = FramePrefixes[data.kind];
        mark.localScale = new Vector3(grid.cellSize, grid.cellSize, 1f);
        clickMessage = GetComponent<UIMessageOnEvent>();
        clickMessage.messageTarget = gameObject;
        clickMessage.messageName = TapMessage;
        transform.localPosition = grid.GetCellPosition(data.startCell);
        string[] look = MarkLook(data.kind, data.variant);
        if (look != null)
        {
            mark.GetComponent<UISpriteWidget>().spriteName = look[0];
            mark.GetComponent<UISpriteFrameAnimation>().framePrefix = look[1];
        }
        state = (int)TapMarkerState.Running;
        return gameObject;
    }

    // The mark's pair for a kind and variant; null keeps the prefab's look.
    static string[] MarkLook(int kind, int variant)
    {
        if (kind == 4)
            return HealMark;
        if (kind == 3)
            return TwinMark;
        if (variant < 0 || variant > 3)
            return null;
        return kind == 2 ? HeavyMarks[variant] : CommonMarks[variant];
    }

    void Update()
    {
        switch ((TapMarkerState)state)
        {
            case TapMarkerState.Running:
                timeLeft -= Time.deltaTime;
                if (timeLeft <= 0f)
                {
                    timeLeft = 0f;
                    state = (int)TapMarkerState.TimedOut;
                }
                else if (!moveStarted && data.moves)
                {
                    StartMove();
                }
                break;
            case TapMarkerState.TimedOut:
                markWidget.enabled = false;
                frameWidget.enabled = false;
                state = (int)TapMarkerState.Done;
                break;
            case TapMarkerState.Done:
                // Every Done frame starts one; the first to finish removes the marker.
                StartCoroutine(RemoveSequence());
                break;
        }
    }

    void StartMove()
    {
        moveStarted = true;
        Hashtable args = new Hashtable();
        args["place"] = grid.GetCellPosition(data.endCell);
        args["uselocal"] = true;
        args["pace"] = data.moveValue;
        MotionTween.TravelToward(gameObject, args);
    }

    public void OnTapped()
    {
        tapped = true;
        Rate();
        if (rating.label != TapRating.MissText)
        {
            gameObject.collider.enabled = false;
            markWidget.enabled = false;
        }
        state = (int)TapMarkerState.Done;
    }

    public void Rate()
    {
        rating = new TapRating((data.lifetime - timeLeft) / data.lifetime);
    }

    public IEnumerator RemoveSequence()
    {
        yield return new WaitForSeconds(0.2f);
        if (this != null)
            Object.Destroy(gameObject);
    }
}
