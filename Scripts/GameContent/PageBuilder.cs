using KestoEngine;

// The parts every screen page is made of: children, sprites of the UI atlas, entries, labels of
// the game's font and the page itself with its full-screen background panel at z 2 (depth 1).
// Entries' faces and the reset of a child's place differ between the pages' families, so each
// content class keeps one builder with its own.
public class PageBuilder
{
    public readonly UISpriteAtlas atlas;
    readonly int entryDepth;
    readonly bool childAtParentOrigin;
    public const string CaptionName = GameFont.CaptionName;
    public const string BackText = "Back";

    // childAtParentOrigin: a new child is put back at its parent's origin (setting the parent
    // keeps the world place); else it keeps its world place.
    public PageBuilder(UISpriteAtlas atlas, int entryDepth, bool childAtParentOrigin)
    {
        this.atlas = atlas;
        this.entryDepth = entryDepth;
        this.childAtParentOrigin = childAtParentOrigin;
    }

    public GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        if (parent != null)
        {
            go.transform.parent = parent.transform;
            if (childAtParentOrigin)
                go.transform.localPosition = Vector3.zero;
            go.layer = parent.layer;
        }
        return go;
    }

    public GameObject Sprite(GameObject parent, string name, string sprite, float x, float y, float w, float h, int depth)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.transform.localScale = new Vector3(w, h, 1f);
        UISpriteWidget widget = go.AddComponent<UISpriteWidget>();
        widget.atlas = atlas;
        widget.spriteName = sprite;
        widget.depth = depth;
        return go;
    }

    // An entry as the event camera reaches it: a box collider and its click message on an
    // object of scale 1 (the highlight scales it), its sprite on a child of the entry's size.
    public GameObject Entry(GameObject parent, string name, float x, float y, float w, float h)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.AddComponent<BoxCollider>().size = new Vector3(w, h, 1f);
        go.AddComponent<UIMessageOnEvent>();
        CellPictures.SliceIfStretched(Sprite(go, "Face", "btn", 0f, 0f, w, h, entryDepth).GetComponent<UISpriteWidget>());
        return go;
    }

    // A label of the game's font centred on its place, its text set by the page.
    // An entry's caption: a label at its centre.
    public GameObject Caption(GameObject entry, string text)
    {
        GameObject go = Label(entry, CaptionName, 0f, 0f);
        go.GetComponent<UILabelWidget>().text = text;
        return go;
    }

    // The back entry every page has, captioned.
    public GameObject BackEntry(GameObject parent, float x, float y, float w, float h)
    {
        GameObject entry = Entry(parent, RoadNames.BackEntry, x, y, w, h);
        Caption(entry, BackText);
        return entry;
    }

    public GameObject Label(GameObject parent, string name, float x, float y)
    {
        return Label(parent, name, x, y, GameFont.Body);
    }

    public GameObject Label(GameObject parent, string name, float x, float y, float lineHeight)
    {
        GameObject go = Child(parent, name);
        GameFont.Label(go, "", new Vector3(x, y, 0f), lineHeight, 5);
        return go;
    }

    // What a page shows over itself: its sub-menus, dialogs and windows. Panels draw one after
    // another by their distance from the camera (a widget's depth orders it only inside its own
    // panel), so each overlay is a layer of its own: a panel at its depth in front of the page's
    // panels (at 0) and behind the UI root's overlay (at -20, the scenes' fades). Back to front:
    public const float SubMenuZ = -4f;
    public const float FusionPanelZ = -12f;
    public const float ResultPanelZ = -14f;
    public const float PauseDialogZ = -16f;
    public const float LevelUpZ = -17f;

    // go as a layer at depth z: a panel of its own there draws everything under it as one.
    public static GameObject Layer(GameObject go, float z)
    {
        if (go.GetComponent<UIWidgetPanel>() == null)
            go.AddComponent<UIWidgetPanel>();
        Vector3 place = go.transform.localPosition;
        go.transform.localPosition = new Vector3(place.x, place.y, z);
        return go;
    }

    // A new child of the page as an overlay at depth z.
    public GameObject Overlay(GameObject page, string name, float z)
    {
        return Layer(Child(page, name), z);
    }

    public GameObject Page(string name)
    {
        GameObject page = Child(null, name);
        GameObject background = Child(page, "Background");
        background.transform.localPosition = new Vector3(0f, 0f, 2f);
        background.AddComponent<UIWidgetPanel>();
        Sprite(background, "Face", "bg", 0f, 0f, 640f, 960f, 1);
        return page;
    }
}
