using KestoEngine;

// The party and collection pages: the party, the member list, the creature detail, the fusion
// list, the collection list and its detail, with their sprites in the UI atlas, row and list
// prefabs and every field, slot, child and entry their screens read.
//
// The member list and the collection are grids of slots sorted by name, four to a line: each
// slot an entry with its sprite, where the screen helper puts the creature's icon and over it
// its kind's frame.
public static class PartyContent
{
    static readonly string[] UICells = {
        "order_0", "order_1", "order_2", "kind_0", "kind_1", "kind_2", PartyNames.FlagSprite, PartyNames.PartnerSprite, "party_band",
    };
    static readonly Color[] UIColours = {
        new Color(0.7f, 0.2f, 0.5f), new Color(0.5f, 0.2f, 0.7f), new Color(0.3f, 0.1f, 0.6f),
        new Color(0.9f, 0.3f, 0.6f), new Color(0.3f, 0.9f, 0.6f), new Color(0.6f, 0.3f, 0.9f),
        new Color(0.95f, 0.6f, 0.1f), new Color(0.1f, 0.5f, 0.9f), new Color(0.2f, 0.25f, 0.45f),
    };
    static PageBuilder parts;

    public static void AddObjects(ContentBuilder content)
    {
        ScreenContent.AddUISprites(UICells, UIColours);
        parts = new PageBuilder(ScreenContent.UIAtlas, 3, false);
        Pages(content, PartyScene.PagePathPrefix + PartyScene.PartyPage, PartyPage(content));
        Pages(content, PartyScene.PagePathPrefix + PartyScene.MemberSelectPage, MemberSelectPage(content));
        Pages(content, PartyScene.PagePathPrefix + PartyScene.CreatureDetailPage, CreatureDetailPage());
        Pages(content, PartyScene.PagePathPrefix + PartyScene.FusionListPage, FusionListPage(content));
        Pages(content, BrowseScene.PagePathPrefix + BrowseScene.CollectionListPage, CollectionListPage(content));
        Pages(content, BrowseScene.PagePathPrefix + BrowseScene.CollectionDetailPage, CollectionDetailPage());
    }

    static void Pages(ContentBuilder content, string path, GameObject page)
    {
        content.Prefab(SceneScript.ScreenPrefabPrefix + path, page);
    }

    // A list: a panel with its spring and drag component, the grid under it.
    // The spring moves the list object itself, so the rows' place is the grid's.
    static GameObject List(string name, float x, float y, bool pairs)
    {
        GameObject list = parts.Child(null, name);
        UIWidgetPanel panel = list.AddComponent<UIWidgetPanel>();
        if (pairs)
            ClipRows(panel, MemberWindowBottom);
        list.AddComponent<SpringPosition>().enabled = false;
        list.AddComponent<UIScrollArea>();
        GameObject grid = parts.Child(list, "Grid");
        grid.transform.localPosition = new Vector3(x, y, 0f);
        UIGridLayout layout = grid.AddComponent<UIGridLayout>();
        layout.rowHeight = 110f;
        if (pairs)
        {
            CreatureGrid(layout);
        }
        else
        {
            layout.axis = UIGridLayout.GridAxis.Vertical;
        }
        return list;
    }

    // A slot of a creature grid: a clickable entry of scale 1 (its highlight scales it back to 1)
    // whose first child is the slot's sprite, where the icon and its kind's frame go, over the
    // slot's plate.
    static GameObject IconRow(string name, string sprite, float size)
    {
        GameObject row = parts.Child(null, name);
        row.AddComponent<BoxCollider>().size = new Vector3(size, size, 1f);
        row.AddComponent<UIMessageOnEvent>();
        parts.Sprite(row, GridIconName, sprite, 0f, 0f, size, size, 3);
        parts.Sprite(row, GridPlateName, SlotPlateSprite, 0f, 0f, size, size, 2);
        return row;
    }

    public const string GridPlateName = "Plate";
    public const string SlotPlateSprite = "reserve_locked";

    public const string GridIconName = "Icon";
    // The creature grids: four slots a line, each slot's cell a little larger than its sprite.
    public const int GridColumns = 4;
    public const float GridCell = 130f;
    public static readonly Vector3 GridOrigin = new Vector3(-195f, 380f, 0f);

    // A creature grid's window: from just above its first row down to the page's own entries
    // below it (the member list's sort icon, the collection's back entry). Rows scrolled out of
    // it are clipped, and it stays in place while the list scrolls.
    const float WindowTop = 455f;
    const float MemberWindowBottom = -135f;
    const float CollectionWindowBottom = -205f;

    static void ClipRows(UIWidgetPanel panel, float bottom)
    {
        panel.clipping = UIClipMode.Hard;
        panel.clipArea = new Vector4(0f, (WindowTop + bottom) / 2f, 640f, WindowTop - bottom);
        panel.gameObject.AddComponent<ClipWindowHold>();
    }

    static void CreatureGrid(UIGridLayout layout)
    {
        layout.axis = UIGridLayout.GridAxis.Horizontal;
        layout.perLine = GridColumns;
        layout.columnWidth = GridCell;
        layout.rowHeight = GridCell;
        layout.sortByName = true;
    }

    static readonly string[] FigureCaptions = { "Strength", "Attack", "Defence" };
    static readonly Color FigureCaptionColour = new Color(0.7f, 0.75f, 0.9f, 1f);

    static GameObject PartyPage(ContentBuilder content)
    {
        GameObject page = parts.Page(PartyScene.PartyPage);
        PartyScreen screen = page.AddComponent<PartyScreen>();
        GameObject band = parts.Sprite(null, "PartyBackground", "party_band", 0f, 262f, 620f, 430f, 2);
        CellPictures.SliceIfStretched(band.GetComponent<UISpriteWidget>());
        content.Prefab("Screens/Backgrounds/PartyBackground", band);
        screen.backgroundPrefab = band;
        screen.backgroundParent = parts.Child(page, "BackgroundHolder");
        GameObject panel = parts.Child(page, "Panel");
        for (int i = 0; i < 3; ++i)
        {
            GameObject holder = parts.Entry(panel, "MemberSlot" + i, -200f + 200f * i, 390f, 130f, 130f);
            parts.Sprite(holder, PartyNames.MemberSlotPrefix + i, "btn", 0f, 0f, 96f, 96f, 4);
        }
        // The reserves show the members' icons too (96 pixels): two rows of four slots of that size.
        for (int j = 0; j < 8; ++j)
        {
            GameObject holder = parts.Entry(panel, "ReserveSlot" + j, -165f + 110f * (j % 4), 250f - 110f * (j / 4), 100f, 100f);
            parts.Sprite(holder, PartyNames.ReserveSlotPrefix + j, "reserve_locked", 0f, 0f, 96f, 96f, 4);
        }
        GameObject totals = parts.Child(page, "Totals");
        screen.levelTextLabel = parts.Label(totals, "LevelTitle", 0f, 30f);
        screen.totalLabel = parts.Label(totals, "Total", -200f, -20f);
        screen.column5Label = parts.Label(totals, "Column5", 0f, -20f);
        screen.column6Label = parts.Label(totals, "Column6", 200f, -20f);
        GameObject kinds = parts.Child(totals, "Kinds");
        screen.kind0Label = parts.Label(kinds, "Kind0", -200f, -85f);
        screen.kind1Label = parts.Label(kinds, "Kind1", 0f, -85f);
        screen.kind2Label = parts.Label(kinds, "Kind2", 200f, -85f);
        // What each figure is, under it: the party's strength, attack and defence (what a battle
        // starts it with), then its attack of each kind.
        for (int i = 0; i < 6; ++i)
        {
            string kind = i < 3 ? "" : PartyNames.KindNames[i - 3];
            string text = i < 3 ? FigureCaptions[i] : char.ToUpper(kind[0]) + kind.Substring(1) + " attack";
            GameObject caption = parts.Label(i < 3 ? totals : kinds, "Caption" + i, -200f + 200f * (i % 3), i < 3 ? -45f : -110f, GameFont.Small);
            UILabelWidget label = caption.GetComponent<UILabelWidget>();
            label.text = text;
            label.color = FigureCaptionColour;
        }
        GameObject proceed = parts.Entry(panel, PartyNames.ProceedEntry, -200f, -250f, 180f, 80f);
        parts.Caption(proceed, "Battle");
        parts.Caption(parts.Entry(panel, PartyNames.ArrangeEntry, 0f, -250f, 180f, 80f), "Arrange");
        parts.BackEntry(panel, 200f, -250f, 180f, 80f);
        return page;
    }

    static GameObject MemberSelectPage(ContentBuilder content)
    {
        GameObject page = parts.Page(PartyScene.MemberSelectPage);
        MemberSelectScreen screen = page.AddComponent<MemberSelectScreen>();
        GameObject list = List("MemberList", GridOrigin.x, GridOrigin.y, true);
        content.Prefab("Screens/Lists/MemberList", list);
        screen.listPrefab = list;
        GameObject row = IconRow("MemberRow", "btn", 96f);
        // The count sits on the slot's lower right corner.
        parts.Sprite(row, PartyNames.CountChild, "num_0", 40f, -40f, 30f, 30f, 6);
        content.Prefab("Screens/Rows/MemberRow", row);
        screen.rowPrefab = row;
        screen.sortEntry = parts.Entry(page, PartyNames.SortEntry, -200f, -250f, 180f, 80f);
        parts.Caption(screen.sortEntry, "Sort");
        screen.sortIcon = parts.Sprite(page, "SortIcon", PartyNames.OrderSprites[0], -200f, -170f, 60f, 60f, 4);
        screen.clearEntry = parts.Entry(page, PartyNames.ClearEntry, 0f, -250f, 180f, 80f);
        parts.Caption(screen.clearEntry, "Clear");
        screen.backEntry = parts.BackEntry(page, 200f, -250f, 180f, 80f);
        // Over the list's place when it holds no creature: why, in one line.
        screen.emptyNote = parts.Label(page, "EmptyNote", 0f, 250f, GameFont.Small);
        UILabelWidget note = screen.emptyNote.GetComponent<UILabelWidget>();
        note.wrapWidth = 560;
        note.lineLimit = 1;
        screen.emptyNote.SetActive(false);
        return page;
    }

    static void CreatureParts(GameObject page, out GameObject picture, out GameObject flag, out GameObject kind)
    {
        picture = parts.Sprite(page, "Picture", "btn", 0f, 300f, 200f, 200f, 3);
        flag = parts.Sprite(page, "FlagMark", PartyNames.FlagSprite, -250f, 400f, 40f, 40f, 4);
        kind = parts.Sprite(page, "KindIcon", "kind_0", -250f, 300f, 50f, 50f, 4);
    }

    static GameObject CreatureDetailPage()
    {
        GameObject page = parts.Page(PartyScene.CreatureDetailPage);
        CreatureDetailScreen screen = page.AddComponent<CreatureDetailScreen>();
        CreatureParts(page, out screen.pictureHolder, out screen.flagMark, out screen.kindIcon);
        screen.partnerMark = parts.Sprite(page, "PartnerMark", PartyNames.PartnerSprite, 250f, 400f, 40f, 40f, 4);
        screen.countIcon = parts.Sprite(page, "CountIcon", "num_0", 250f, 300f, 50f, 50f, 4);
        screen.nameLabel = parts.Label(page, "Name", 0f, 30f);
        GameFont.OneLine(screen.nameLabel.GetComponent<UILabelWidget>(), 560);
        screen.statLabel1 = parts.Label(page, "Stat1", -200f, -20f);
        screen.statLabel2 = parts.Label(page, "Stat2", 0f, -20f);
        screen.statLabel3 = parts.Label(page, "Stat3", 200f, -20f);
        GameObject choose = parts.Entry(page, PartyNames.ChooseEntry, -200f, -250f, 180f, 80f);
        parts.Caption(choose, "Choose");
        GameObject fusions = parts.Entry(page, PartyNames.FusionsEntry, 0f, -250f, 180f, 80f);
        parts.Caption(fusions, "Fusions");
        parts.BackEntry(page, 200f, -250f, 180f, 80f);
        return page;
    }

    static GameObject FusionListPage(ContentBuilder content)
    {
        GameObject page = parts.Page(PartyScene.FusionListPage);
        FusionListScreen screen = page.AddComponent<FusionListScreen>();
        GameObject list = List("FusionList", 0f, 200f, false);
        content.Prefab("Screens/Lists/FusionList", list);
        screen.listPrefab = list;
        screen.messageLabel = parts.Label(page, "Message", 0f, 420f);
        GameObject row = parts.Child(null, "FusionRow");
        // Sliced, so that its rounded ends keep their size on the long plate.
        CellPictures.SliceIfStretched(parts.Sprite(row, "Face", "btn", 0f, 0f, 560f, 100f, 2).GetComponent<UISpriteWidget>());
        parts.Label(row, "Result", 150f, 20f);
        parts.Label(row, PartyNames.NumberLabelChild, 150f, -20f);
        GameObject line = parts.Child(row, PartyNames.IconLineChild);
        line.transform.localPosition = new Vector3(-230f, 0f, 0f);
        row.AddComponent<BoxCollider>().size = new Vector3(560f, 100f, 1f);
        row.AddComponent<UIButtonControl>();
        content.Prefab("Screens/Rows/FusionRow", row);
        screen.rowPrefab = row;
        GameObject icon = parts.Sprite(null, "FusionIcon", "btn", 0f, 0f, 70f, 70f, 4);
        content.Prefab("Screens/Rows/FusionIcon", icon);
        screen.iconPrefab = icon;
        screen.backEntry = parts.BackEntry(page, 200f, -250f, 180f, 80f);
        return page;
    }

    static GameObject CollectionListPage(ContentBuilder content)
    {
        GameObject page = parts.Page(BrowseScene.CollectionListPage);
        CollectionListScreen screen = page.AddComponent<CollectionListScreen>();
        // Its panel a unit behind the page's own (the spring moves the panel, not its holder): the
        // rows that reach the page's entries pass under them.
        GameObject holder = parts.Child(page, "ScrollHolder");
        holder.transform.localPosition = new Vector3(0f, 0f, 1f);
        GameObject scroll = parts.Child(holder, "Scroll");
        ClipRows(scroll.AddComponent<UIWidgetPanel>(), CollectionWindowBottom);
        scroll.AddComponent<SpringPosition>().enabled = false;
        GameObject grid = parts.Child(scroll, "Grid");
        grid.transform.localPosition = GridOrigin;
        CreatureGrid(grid.AddComponent<UIGridLayout>());
        screen.grid = grid;
        GameObject row = IconRow("CollectionRow", "reserve_locked", 96f);
        content.Prefab("Screens/Rows/CollectionRow", row);
        screen.rowPrefab = row;
        parts.BackEntry(page, 200f, -250f, 180f, 80f);
        return page;
    }

    static GameObject CollectionDetailPage()
    {
        GameObject page = parts.Page(BrowseScene.CollectionDetailPage);
        CollectionDetailScreen screen = page.AddComponent<CollectionDetailScreen>();
        CreatureParts(page, out screen.pictureHolder, out screen.flagMark, out screen.kindIcon);
        screen.textLabel = parts.Label(page, "Text", 0f, 30f);
        screen.statLabel1 = parts.Label(page, "Stat1", -200f, -20f);
        screen.statLabel2 = parts.Label(page, "Stat2", 0f, -20f);
        screen.statLabel3 = parts.Label(page, "Stat3", 200f, -20f);
        screen.fusionNoteLabel = parts.Label(page, "FusionNote", 0f, -70f);
        parts.Caption(parts.Entry(page, PartyNames.OptionEntry, -200f, -250f, 180f, 80f), "View");
        parts.BackEntry(page, 200f, -250f, 180f, 80f);
        return page;
    }
}
