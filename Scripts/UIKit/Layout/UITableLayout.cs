using System.Collections.Generic;
using KestoEngine;

// Lays the children of its object out in a table of cells that fit their contents: each column
// as wide as its widest cell, each row as high as its highest, with padding around every cell.
public class UITableLayout : MonoBehaviour
{
    public enum TableDirection
    {
        Down = 0,
        Up = 1,
    }

    public delegate void Repositioned();

    public Repositioned onReposition;
    UIWidgetPanel ownPanel;
    UIScrollArea scrollArea;
    List<Transform> childList = new List<Transform>();
    public int columns = 0;
    public TableDirection direction = TableDirection.Down;
    public Vector2 padding = Vector2.zero;
    public bool sortByName = false;
    public bool skipInactive = true;
    // When set, the next update lays the children out again and clears it.
    public bool pendingLayout = false;
    public bool keepWithinPanel = false;
    bool started = false;

    public List<Transform> children
    {
        get
        {
            if (childList.Count == 0)
            {
                Transform own = transform;
                for (int i = 0; i < own.childCount; ++i)
                {
                    Transform t = own.GetChild(i);
                    if (t != null && t.gameObject != null && (!skipInactive || UITools.IsActive(t.gameObject)))
                        childList.Add(t);
                }
                if (sortByName)
                    childList.Sort(CompareByName);
            }
            return childList;
        }
    }

    static int CompareByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    void Start()
    {
        started = true;
        if (keepWithinPanel)
        {
            ownPanel = UITools.FindUpwards<UIWidgetPanel>(gameObject);
            scrollArea = UITools.FindUpwards<UIScrollArea>(gameObject);
        }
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

    public void Reposition()
    {
        if (!started)
        {
            pendingLayout = true;
            return;
        }
        childList.Clear();
        List<Transform> list = children;
        if (list.Count > 0)
            LayoutCells(list);
        if (scrollArea != null)
        {
            scrollArea.RefreshScrollBars(true);
            scrollArea.PullBackInside(true);
        }
        else if (ownPanel != null)
        {
            ownPanel.PullTargetIntoClip(transform, true);
        }
        if (onReposition != null)
            onReposition();
    }

    void LayoutCells(List<Transform> list)
    {
        int n = list.Count;
        int cols = columns > 0 ? columns : n;
        int rows = columns > 0 ? n / columns + 1 : 1;
        Bounds[,] cells = new Bounds[rows, cols];
        Bounds[] colBounds = new Bounds[cols];
        Bounds[] rowBounds = new Bounds[rows];
        int x = 0;
        int y = 0;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = UIMath.WidgetBoundsIn(t);
            Vector3 s = t.localScale;
            b.min = Vector3.Scale(b.min, s);
            b.max = Vector3.Scale(b.max, s);
            cells[y, x] = b;
            colBounds[x].Encapsulate(b);
            rowBounds[y].Encapsulate(b);
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
            }
        }
        x = 0;
        y = 0;
        float px = 0f;
        float py = 0f;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = cells[y, x];
            Bounds c = colBounds[x];
            Bounds r = rowBounds[y];
            Vector3 p = t.localPosition;
            p.x = px + b.extents.x - b.center.x + (b.min.x - c.min.x) + padding.x;
            float hb = b.max.y - b.min.y;
            float hr = r.max.y - r.min.y;
            if (direction == TableDirection.Down)
                p.y = -py - b.extents.y - b.center.y + ((hb - hr) * 0.5f - padding.y);
            else
                p.y = py + b.extents.y - b.center.y + ((hb - hr) * 0.5f - padding.y);
            px += (c.max.x - c.min.x) + padding.x * 2f;
            t.localPosition = p;
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
                px = 0f;
                py += r.size.y + padding.y * 2f;
            }
        }
    }

    internal void RunStart() { Start(); }
    internal void RunUpdate() { Update(); }
}
