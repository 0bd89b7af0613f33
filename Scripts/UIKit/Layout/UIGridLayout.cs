using System.Collections.Generic;
using KestoEngine;

// Lays the children of its object out on a grid of fixed-size cells, row by row or column by
// column, at start and whenever a layout is asked for.
public class UIGridLayout : MonoBehaviour
{
    public enum GridAxis
    {
        Horizontal = 0,
        Vertical = 1,
    }

    public GridAxis axis = GridAxis.Horizontal;
    public int perLine = 0;
    public float columnWidth = 200f;
    public float rowHeight = 200f;
    public bool pendingLayout = false;
    public bool sortByName = false;
    public bool skipInactive = true;
    bool started = false;

    void Start()
    {
        started = true;
        Reposition();
    }

    void Update()
    {
        if (pendingLayout)
        {
            pendingLayout = false;
            Reposition();
        }
    }

    static int CompareByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    public void Reposition()
    {
        if (!started)
        {
            pendingLayout = true;
            return;
        }
        Transform parent = transform;
        int column = 0;
        int row = 0;
        if (sortByName)
        {
            List<Transform> list = new List<Transform>();
            for (int i = 0; i < parent.childCount; ++i)
            {
                Transform t = parent.GetChild(i);
                if (t != null && (!skipInactive || UITools.IsActive(t.gameObject)))
                    list.Add(t);
            }
            list.Sort(CompareByName);
            for (int i = 0; i < list.Count; ++i)
                Place(list[i], ref column, ref row);
        }
        else
        {
            for (int i = 0; i < parent.childCount; ++i)
                Place(parent.GetChild(i), ref column, ref row);
        }
        UIScrollArea area = UITools.FindUpwards<UIScrollArea>(gameObject);
        if (area != null)
            area.RefreshScrollBars(true);
    }

    void Place(Transform t, ref int column, ref int row)
    {
        if (skipInactive && !UITools.IsActive(t.gameObject))
            return;
        float depth = t.localPosition.z;
        t.localPosition = axis == GridAxis.Horizontal
            ? new Vector3(columnWidth * column, -rowHeight * row, depth)
            : new Vector3(columnWidth * row, -rowHeight * column, depth);
        if (++column >= perLine && perLine > 0)
        {
            column = 0;
            ++row;
        }
    }

    internal void RunStart() { Start(); }
    internal void RunUpdate() { Update(); }
}
