using KestoEngine;

// The logo, the counter check object and the pages of the home menu and the quest screens:
// their sprites in the UI atlas, the logo and page prefabs with every field, child and entry
// their screens read.
//
// One unit is one pixel from the screen's centre, y up. The camera draws the panels' batches
// farthest first: the logo and the counter check object have panels of their own at z 3, the
// page backgrounds at z 2, so a page covers them, and the stage list's spring (which puts its
// panel at z 1) keeps the rows above the background. Within the root panel: page parts at depth
// 2 to 5, the overlay at 20.
public static class RoadContent
{
    // These screens' sprites in the UI atlas, one colour each.
    static readonly string[] UICells = {
        "logo1", "logo2", "bg", "btn", "btn_on", "star_empty", RoadNames.FilledStarSprite, "mark_empty",
        RoadNames.MarkSprite, "new", "clear", "slot_empty_0", "slot_empty_1", "slot_empty_2", RoadNames.EmptyReserveSprite, "reserve_locked",
        "area1", "area2", "frame_0", "frame_1", "frame_2", "sframe_0", "sframe_1", "sframe_2",
        "num_0", "num_1", "num_2", "num_3", "num_4", "num_5", "num_6", "num_7",
        "num_8", "num_9", "numb_0", "numb_1", "numb_2", "numb_3", "numb_4", "numb_5",
        "numb_6", "numb_7", "numb_8", "numb_9", "preview", "white",
    };
    static readonly Color[] UIColours = {
        new Color(1f, 0.5f, 0f), new Color(0f, 0.75f, 0.25f), new Color(0.1f, 0.15f, 0.35f), new Color(0.5f, 0.5f, 0.55f),
        new Color(0.95f, 0.9f, 0.4f), new Color(0.3f, 0.3f, 0.3f), new Color(1f, 0.85f, 0f), new Color(0.25f, 0.3f, 0.35f),
        new Color(0f, 0.8f, 0.9f), new Color(0.9f, 0.1f, 0.1f), new Color(0.2f, 0.9f, 0.3f), new Color(0.4f, 0.2f, 0.2f),
        new Color(0.2f, 0.4f, 0.2f), new Color(0.2f, 0.2f, 0.4f), new Color(0.35f, 0.35f, 0.2f), new Color(0.15f, 0.15f, 0.15f),
        new Color(0.6f, 0.3f, 0.7f), new Color(0.3f, 0.6f, 0.7f), new Color(1f, 0.4f, 0.4f), new Color(0.4f, 1f, 0.4f),
        new Color(0.4f, 0.4f, 1f), new Color(1f, 0.4f, 0.4f), new Color(0.4f, 1f, 0.4f), new Color(0.4f, 0.4f, 1f),
        new Color(0.1f, 0.1f, 0.1f), new Color(0.2f, 0.2f, 0.2f), new Color(0.3f, 0.3f, 0.3f), new Color(0.4f, 0.4f, 0.4f),
        new Color(0.5f, 0.5f, 0.5f), new Color(0.6f, 0.6f, 0.6f), new Color(0.7f, 0.7f, 0.7f), new Color(0.8f, 0.8f, 0.8f),
        new Color(0.9f, 0.9f, 0.9f), new Color(1f, 1f, 1f), new Color(0.1f, 0f, 0f), new Color(0.2f, 0f, 0f),
        new Color(0.3f, 0f, 0f), new Color(0.4f, 0f, 0f), new Color(0.5f, 0f, 0f), new Color(0.6f, 0f, 0f),
        new Color(0.7f, 0f, 0f), new Color(0.8f, 0f, 0f), new Color(0.9f, 0f, 0f), new Color(1f, 0f, 0f), new Color(0.8f, 0.6f, 0.3f),
        new Color(1f, 1f, 1f),
    };
    static PageBuilder parts;

    // Under the UI root: the logo and the counter check object; then the prefabs.
    public static void AddObjects(ContentBuilder content)
    {
        GameObject uiRoot = GameObject.Find(GameNames.UIRoot);
        ScreenHelper helper = GameObject.Find("ScreenHelper").GetComponent<ScreenHelper>();
        ScreenContent.AddUISprites(UICells, UIColours);
        parts = new PageBuilder(ScreenContent.UIAtlas, 3, false);
        helper.uiRoot = uiRoot;

        // The logos: the first has a disabled alpha tween, so its hold runs the full 4 s.
        GameObject logo = parts.Child(uiRoot, "Logo");
        logo.transform.localPosition = new Vector3(0f, 0f, 3f);
        logo.AddComponent<UIWidgetPanel>();
        LogoScreen screen = logo.AddComponent<LogoScreen>();
        GameObject first = parts.Sprite(null, "Logo1", "logo1", 0f, -140f, 320f, 160f, 0);
        first.AddComponent<UIAlphaTween>().enabled = false;
        GameObject second = parts.Sprite(null, "Logo2", "logo2", 0f, -120f, 320f, 160f, 0);
        content.Prefab("Screens/Logos/Logo1", first);
        content.Prefab("Screens/Logos/Logo2", second);
        screen.logoPrefabs = new GameObject[] { first, second };

        // The counter check object: five figures on a page of their own, in front of the logo
        // and behind the layouts' contents (where the check puts its clone); kept inactive, so
        // that no other page shows them, until the check that uses it (no screen sends it) opens
        // the page.
        GameObject check = parts.Page(QuestScene.FigureCheckPage);
        check.transform.parent = uiRoot.transform;
        check.layer = uiRoot.layer;
        check.transform.localPosition = new Vector3(0f, 0f, 0.5f);
        GameObject counter = parts.Child(check, QuestScene.FigureCounterName);
        counter.transform.localPosition = new Vector3(100f, 200f, 0f);
        counter.AddComponent<UIWidgetPanel>();
        FigureCounter figures = counter.AddComponent<FigureCounter>();
        for (int i = 0; i < 5; ++i)
            figures.figureSlots.Add(parts.Sprite(counter, "Figure" + i, "num_0", -200f + 50f * i, 0f, 40f, 60f, 0));
        check.SetActive(false);

        content.Prefab("Screens/" + HomeScene.PagePath, HomePage(content));
        content.Prefab("Screens/" + QuestScene.PagePathPrefix + QuestScene.AreaListPage, AreaListPage(content));
        content.Prefab("Screens/" + QuestScene.PagePathPrefix + QuestScene.StageListPage, StageListPage(content));
        content.Prefab("Screens/" + QuestScene.PagePathPrefix + QuestScene.StageEntryPage, StageEntryPage());
        content.Prefab("Screens/" + QuestScene.PagePathPrefix + QuestScene.BriefingPage, BriefingPage(content));
    }

    static GameObject Holder(GameObject parent, string name, string sprite, int count, float x, float y, float step)
    {
        GameObject holder = parts.Child(parent, name);
        holder.transform.localPosition = new Vector3(x, y, 0f);
        for (int i = 0; i < count; ++i)
            parts.Sprite(holder, name + i, sprite, step * i, 0f, 24f, 24f, 4);
        return holder;
    }

    static void ClearMarks(GameObject parent, float x, float y)
    {
        GameObject group = parts.Child(parent, RoadNames.MarksGroup);
        group.transform.localPosition = new Vector3(x, y, 0f);
        for (int i = 0; i < 3; ++i)
            parts.Sprite(group, RoadNames.ClearMarks[i], "clear", 30f * i, 0f, 24f, 24f, 4);
    }

    // The home menu's entries in order, captioned as the menu table says.
    static GameObject HomePage(ContentBuilder content)
    {
        string[] captions = MenuCaptions(content, 6);
        GameObject page = parts.Page(HomeScene.PageName);
        HomeMenuScreen screen = page.AddComponent<HomeMenuScreen>();
        GameObject main = parts.Child(page, "Main");
        main.AddComponent<UIWidgetPanel>();
        var entries = new GameObject[6];
        for (int i = 0; i < 6; ++i)
        {
            // The column stands clear of the frame's confirm button below its last entry.
            entries[i] = parts.Entry(main, "menuEntry" + (i + 1), 0f, 320f - 120f * i, 400f, 90f);
            parts.Caption(entries[i], captions[i]);
        }
        screen.menuEntry1 = entries[0];
        screen.menuEntry2 = entries[1];
        screen.menuEntry3 = entries[2];
        screen.menuEntry4 = entries[3];
        screen.menuEntry5 = entries[4];
        screen.menuEntry6 = entries[5];
        screen.mainPanel = main;
        // The viewer's sub-menu over the dimmed list, its back entry with it.
        GameObject sub = parts.Overlay(page, "SubMenu", PageBuilder.SubMenuZ);
        screen.subMenuPanel = sub;
        // The list dimmed above the frame's confirm button, and a plate that hides whole the main
        // entries the sub-menu stands over.
        parts.Sprite(sub, "Dim", "white", 0f, 74f, 640f, 812f, 0).GetComponent<UISpriteWidget>().color = new Color(0f, 0f, 0f, 0.6f);
        CellPictures.SliceIfStretched(parts.Sprite(sub, "Plate", "panel_list", 0f, 20f, 460f, 470f, 1).GetComponent<UISpriteWidget>());
        screen.viewerOptionA = parts.Entry(sub, "ViewerOptionA", 0f, 120f, 300f, 90f);
        parts.Caption(screen.viewerOptionA, "Scan");
        screen.viewerOptionB = parts.Entry(sub, "ViewerOptionB", 0f, 0f, 300f, 90f);
        parts.Caption(screen.viewerOptionB, "New scan");
        screen.subMenuBack = parts.Entry(sub, "SubMenuBack", 0f, -120f, 300f, 90f);
        parts.Caption(screen.subMenuBack, PageBuilder.BackText);
        return page;
    }

    // The caption column of the menu table's first count rows (an empty caption for a missing one).
    static string[] MenuCaptions(ContentBuilder content, int count)
    {
        var captions = new string[count];
        string[] rows = content.ReadText("Tables/menu.txt").Replace("\r", "").Split('\n');
        for (int i = 0; i < count; ++i)
        {
            string[] columns = i + 1 < rows.Length ? rows[i + 1].Split(',') : new string[0];
            captions[i] = columns.Length >= 3 ? columns[2] : "";
        }
        return captions;
    }

    static GameObject ScrollPanel(GameObject page)
    {
        GameObject scroll = parts.Child(page, "Scroll");
        scroll.transform.localPosition = new Vector3(0f, 0f, 0f);
        UIWidgetPanel panel = scroll.AddComponent<UIWidgetPanel>();
        panel.clipArea = new Vector4(0f, 0f, 640f, 700f);
        SpringPosition spring = scroll.AddComponent<SpringPosition>();
        spring.enabled = false;
        GameObject grid = parts.Child(scroll, "Grid");
        UIGridLayout layout = grid.AddComponent<UIGridLayout>();
        layout.axis = UIGridLayout.GridAxis.Vertical;
        layout.rowHeight = 120f;
        layout.sortByName = true;
        return scroll;
    }

    static GameObject Row(ContentBuilder content, string path, bool stages)
    {
        GameObject row = parts.Entry(null, stages ? "StageRow" : "AreaRow", 0f, 0f, 500f, 100f);
        row.AddComponent<UIWidgetPanel>();
        // The name from the row's left to the new mark, on one line.
        UILabelWidget name = parts.Label(row, "Name", -220f, 20f).GetComponent<UILabelWidget>();
        name.pivot = UIWidget.PivotPoint.Left;
        GameFont.OneLine(name, 400);
        if (stages)
        {
            Holder(row, RoadNames.MarkHolder, "mark_empty", 5, -200f, -20f, 30f);
            ClearMarks(row, 100f, -20f);
        }
        else
        {
            Holder(row, RoadNames.StarHolder, "star_empty", 3, -200f, -20f, 30f);
        }
        parts.Sprite(row, RoadNames.NewMark, "new", 210f, 30f, 40f, 24f, 4);
        content.Prefab(path, row);
        return row;
    }

    static GameObject AreaListPage(ContentBuilder content)
    {
        GameObject page = parts.Page(QuestScene.AreaListPage);
        AreaListScreen screen = page.AddComponent<AreaListScreen>();
        screen.rowPrefab = Row(content, "Screens/Rows/AreaRow", false);
        screen.scrollPanel = ScrollPanel(page);
        screen.backEntry = parts.BackEntry(page, ScreenContent.BackPosition.x, ScreenContent.BackPosition.y, ScreenContent.BackWidth, 80f);
        return page;
    }

    static GameObject StageListPage(ContentBuilder content)
    {
        GameObject page = parts.Page(QuestScene.StageListPage);
        StageListScreen screen = page.AddComponent<StageListScreen>();
        screen.rowPrefab = Row(content, "Screens/Rows/StageRow", true);
        screen.titleLabel = parts.Label(page, "Title", 0f, 420f);
        screen.scrollPanel = ScrollPanel(page);
        screen.backEntry = parts.BackEntry(page, ScreenContent.BackPosition.x, ScreenContent.BackPosition.y, ScreenContent.BackWidth, 80f);
        return page;
    }

    static GameObject StageEntryPage()
    {
        GameObject page = parts.Page(QuestScene.StageEntryPage);
        StageEntryScreen screen = page.AddComponent<StageEntryScreen>();
        GameObject panel = parts.Child(page, "Panel");
        GameObject pictures = parts.Child(panel, "Pictures");
        screen.creaturePicture = parts.Sprite(pictures, "Picture", "btn", 0f, 150f, 300f, 300f, 3);
        screen.creaturePicture.AddComponent<BoxCollider>();
        screen.creaturePicture.AddComponent<UIMessageOnEvent>();
        screen.creaturePicture2 = parts.Sprite(pictures, "PictureSmall", "btn", 220f, 350f, 100f, 100f, 3);
        screen.areaLabel = parts.Label(panel, "AreaName", 0f, 400f);
        screen.areaIcon = parts.Sprite(panel, "AreaIcon", "area1", -220f, 350f, 100f, 100f, 3);
        parts.Caption(parts.Entry(panel, RoadNames.GoEntry, 0f, -200f, 300f, 90f), "Go");
        parts.BackEntry(panel, ScreenContent.BackPosition.x, ScreenContent.BackPosition.y, ScreenContent.BackWidth, 90f);
        screen.showUnlockEffect = false;
        return page;
    }

    static GameObject BriefingPage(ContentBuilder content)
    {
        GameObject page = parts.Page(QuestScene.BriefingPage);
        StageBriefingScreen screen = page.AddComponent<StageBriefingScreen>();
        GameObject panel = parts.Child(page, "Panel");
        GameObject info = parts.Child(panel, "Info");
        info.transform.localPosition = new Vector3(0f, 380f, 0f);
        screen.areaLabel = parts.Label(info, "AreaName", 0f, 30f);
        Holder(info, RoadNames.StarHolder, "star_empty", 3, -200f, -20f, 40f);
        Holder(info, RoadNames.MarkHolder, "mark_empty", 5, 20f, -20f, 40f);
        ClearMarks(info, 100f, -70f);
        screen.areaIcon = parts.Sprite(panel, "AreaIcon", "area1", -250f, 400f, 80f, 80f, 3);
        screen.previewHolder = parts.Child(panel, "PreviewHolder");
        screen.previewHolder.transform.localPosition = new Vector3(0f, 150f, 0f);
        GameObject preview = parts.Sprite(null, "Preview", "preview", 0f, 0f, 400f, 200f, 3);
        content.Prefab("Screens/Parts/BriefingPreview", preview);
        screen.previewPrefab = preview;
        for (int i = 0; i < 3; ++i)
            parts.Sprite(panel, RoadNames.MemberSlotPrefix + i, "btn", -150f + 150f * i, -40f, 96f, 96f, 3);
        for (int i = 0; i < 8; ++i)
            parts.Sprite(panel, RoadNames.ReserveSlotPrefix + i, "reserve_locked", -245f + 70f * i, -150f, 48f, 48f, 3);
        parts.Caption(parts.Entry(panel, RoadNames.StartEntry, -150f, -280f, 260f, 90f), "Start");
        parts.Caption(parts.Entry(panel, RoadNames.PartyEntry, 150f, -280f, 260f, 90f), "Party");
        parts.BackEntry(panel, ScreenContent.BackPosition.x, ScreenContent.BackPosition.y, ScreenContent.BackWidth, 80f);
        return page;
    }
}
