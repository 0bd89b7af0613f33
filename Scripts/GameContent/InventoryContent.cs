using System.Collections.Generic;
using KestoEngine;

// The inventory page: two item catalogs (icons on the UI atlas, tinted cube attachments), a
// figure with attachment points seen by a viewport camera, its equipment slots, a storage grid
// of 8, the item cursor and the tooltip, and two draggable cards with their root, a container
// and a drop surface, in the showcase level. It stays hidden until a scenario shows it.
public static class InventoryContent
{
    public const string RootName = "Inventory";
    // The figure's own layer (the showcase's quads have 9).
    public const int FigureLayer = 10;
    public const string FigureStageName = "InventoryFigure";
    public const int HelmId = 1 << 16 | 1;
    public const int VestId = 1 << 16 | 2;
    public const int SwordId = 1 << 16 | 3;
    public const int CapId = 2 << 16 | 1;
    public const int ShieldId = 2 << 16 | 2;
    public static readonly Vector3 GridPosition = new Vector3(-266f, 100f, 0f);
    public static readonly Vector3 FigurePosition = new Vector3(100f, 0f, 0f);

    // The sprites this page adds to the UI atlas.
    static readonly KeyValuePair<string, Color>[] Cells = {
        new KeyValuePair<string, Color>("item_none", new Color(0f, 0f, 0f, 0f)),
        new KeyValuePair<string, Color>("item_helm", new Color(0.9f, 0.2f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("item_vest", new Color(0.2f, 0.8f, 0.3f, 1f)),
        new KeyValuePair<string, Color>("item_sword", new Color(0.5f, 0.8f, 1f, 1f)),
        new KeyValuePair<string, Color>("item_cap", new Color(1f, 0.85f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("item_shield", new Color(0.6f, 0.3f, 0.9f, 1f)),
        new KeyValuePair<string, Color>("item_slot", new Color(0.35f, 0.35f, 0.4f, 1f)),
        new KeyValuePair<string, Color>("item_frame", new Color(0.15f, 0.15f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("item_card", new Color(0.95f, 0.95f, 0.95f, 1f)),
    };

    static UISpriteAtlas s_Atlas;
    static Shader s_Tint;
    static GameObject s_Templates;

    // The level's UI root and its layer (the level's own camera draws layer 0).
    public const string UIRootName = "InventoryUIRoot";
    public const int UILayer = 11;

    // The inventory in the level being built (the showcase level): its own UI root with its
    // scaler, panel and event camera over the level's camera, and a painter of the UI atlas.
    // The root stays hidden until a scenario shows it.
    public static void BuildLevel(ContentBuilder content)
    {
        content.Settings.layers[UILayer - 8] = "Inventory";
        ScreenContent.AddUIAtlasPainter();
        var uiRoot = new GameObject(UIRootName);
        uiRoot.layer = UILayer;
        uiRoot.AddComponent<UIScreenRoot>();
        uiRoot.AddComponent<UIRootScaler>();
        uiRoot.AddComponent<UIWidgetPanel>();
        GameObject cameraObject = Child(uiRoot, "UICamera");
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 1f;
        camera.nearClipPlane = -10f;
        camera.farClipPlane = 10f;
        camera.cullingMask = 1 << UILayer;
        camera.clearFlags = CameraClearFlags.Depth;
        // Over the level's camera, under the figure's.
        camera.depth = 5f;
        cameraObject.AddComponent<UICamera>();
        Build(content, uiRoot, camera);
        uiRoot.SetActive(false);
    }

    static void Build(ContentBuilder content, GameObject uiRoot, Camera uiCamera)
    {
        content.Settings.layers[FigureLayer - 8] = "Figure";
        s_Atlas = AddSprites();
        s_Tint = content.Shader("Shaders/ItemTint.shader");
        GameObject root = Child(uiRoot, RootName);
        // What the page clones: kept under an inactive holder, so they never run or draw
        // themselves (their clones do). They are scene objects: they share the scene's atlas.
        s_Templates = Child(root, "Templates");
        s_Templates.SetActive(false);

        ItemCatalog first = root.AddComponent<ItemCatalog>();
        first.catalogId = 1;
        first.definitions.Add(Def(content, "Helm", 1, EquipSlot.Head, "item_helm", new Vector3(0.7f, 0.45f, 0.7f), new Color(0.9f, 0.2f, 0.2f, 1f), "A plain iron helm.", StatKind.Armor, 8, StatKind.Stamina, 3));
        first.definitions.Add(Def(content, "Vest", 2, EquipSlot.Chest, "item_vest", new Vector3(1.1f, 0.9f, 0.12f), new Color(0.2f, 0.8f, 0.3f, 1f), "", StatKind.Armor, 12, StatKind.Speed, -2));
        first.definitions.Add(Def(content, "Sword", 3, EquipSlot.Weapon, "item_sword", new Vector3(0.15f, 1.4f, 0.15f), new Color(0.5f, 0.8f, 1f, 1f), "", StatKind.Damage, 20, StatKind.Crit, 4));
        ItemCatalog second = Child(root, "Catalog2").AddComponent<ItemCatalog>();
        second.catalogId = 2;
        second.definitions.Add(Def(content, "Cap", 1, EquipSlot.Head, "item_cap", new Vector3(0.8f, 0.3f, 0.8f), new Color(1f, 0.85f, 0.2f, 1f), "", StatKind.Luck, 6, StatKind.Agility, 2));
        second.definitions.Add(Def(content, "Shield", 2, EquipSlot.Shield, "item_shield", new Vector3(0.9f, 0.9f, 0.1f), new Color(0.6f, 0.3f, 0.9f, 1f), "", StatKind.Armor, 15, StatKind.Speed, -4));

        EquipmentSet set = BuildFigure(root, uiCamera);
        BuildEquipSlot(root, set, EquipSlot.Head, new Vector3(80f, 390f, 0f));
        BuildEquipSlot(root, set, EquipSlot.Chest, new Vector3(200f, 390f, 0f));
        BuildEquipSlot(root, set, EquipSlot.Weapon, new Vector3(80f, 260f, 0f));
        BuildEquipSlot(root, set, EquipSlot.Shield, new Vector3(200f, 260f, 0f));
        BuildGrid(content, root);
        BuildCursor(root, uiCamera);
        BuildTooltip(root, uiCamera);
        BuildDragAndDrop(content, root);
    }

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        go.layer = parent.layer;
        go.transform.localPosition = Vector3.zero;
        go.transform.localScale = Vector3.one;
        return go;
    }

    static UISpriteAtlas AddSprites()
    {
        var names = new string[Cells.Length];
        var colors = new Color[Cells.Length];
        for (int i = 0; i < Cells.Length; ++i)
        {
            names[i] = Cells[i].Key;
            colors[i] = Cells[i].Value;
        }
        ScreenContent.AddUISprites(names, colors);
        UISpriteAtlas atlas = ScreenContent.UIAtlas;
        // The frame is sliced: a border of 6 pixels on every side.
        UISpriteAtlas.Sprite frame = atlas.spriteList.Find(sprite => sprite.name == "item_frame");
        Rect r = frame.outerRect;
        frame.innerRect = new Rect(r.x + 6, r.y + 6, r.width - 12, r.height - 12);
        return atlas;
    }

    static T Widget<T>(GameObject go, string sprite, Vector3 scale, int depth) where T : UISpriteWidget
    {
        T w = go.AddComponent<T>();
        w.atlas = s_Atlas;
        w.spriteName = sprite;
        w.depth = depth;
        go.transform.localScale = scale;
        return w;
    }

    static GameObject Cube(string name, Vector3 scale, Color color)
    {
        var go = new GameObject(name);
        go.layer = FigureLayer;
        go.transform.localScale = scale;
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        GeneratedCube cube = go.AddComponent<GeneratedCube>();
        cube.shader = s_Tint;
        cube.color = color;
        return go;
    }

    static ItemDefinition Def(ContentBuilder content, string name, int localId, EquipSlot slot, string icon, Vector3 size, Color color,
        string description, StatKind kind1, int amount1, StatKind kind2, int amount2)
    {
        // The point a model is attached at gives its size: an attached clone stands at scale one.
        GameObject model = Cube(name + "Model", Vector3.one, Color.white);
        model.transform.parent = s_Templates.transform;
        var def = new ItemDefinition { name = name, localId = localId, slot = slot, iconAtlas = s_Atlas, iconName = icon,
            attachment = model, color = color, description = description, minLevel = 1, maxLevel = 50 };
        def.stats.Add(new InvStat { kind = kind1, amount = amount1 });
        def.stats.Add(new InvStat { kind = kind2, amount = amount2, modifier = amount2 < 0 ? StatModifier.Percent : StatModifier.Added });
        return def;
    }

    // The figure stands far from the UI, outside the UI root (whose scale follows the screen), on
    // a layer of its own; its camera draws it into the rectangle the two markers span on the UI.
    // Hidden with the page until a scenario shows it.
    static EquipmentSet BuildFigure(GameObject root, Camera uiCamera)
    {
        var stage = new GameObject(FigureStageName);
        stage.layer = FigureLayer;
        var figure = new GameObject("Figure");
        figure.layer = FigureLayer;
        figure.transform.parent = stage.transform;
        figure.transform.position = FigurePosition;
        GameObject body = Cube("Body", new Vector3(1f, 1.6f, 0.5f), new Color(0.55f, 0.5f, 0.45f, 1f));
        body.transform.parent = figure.transform;
        body.transform.localPosition = Vector3.zero;
        Point(figure, "HeadPoint", EquipSlot.Head, new Vector3(0f, 1.05f, 0f), new Vector3(0.7f, 0.45f, 0.7f));
        Point(figure, "ChestFront", EquipSlot.Chest, new Vector3(0f, 0.25f, -0.3f), new Vector3(1.1f, 0.9f, 0.12f));
        Point(figure, "ChestBack", EquipSlot.Chest, new Vector3(0f, 0.25f, 0.3f), new Vector3(1.1f, 0.9f, 0.12f));
        Point(figure, "WeaponPoint", EquipSlot.Weapon, new Vector3(0.75f, -0.1f, -0.2f), new Vector3(0.15f, 1.4f, 0.15f));
        Point(figure, "ShieldPoint", EquipSlot.Shield, new Vector3(-0.75f, -0.1f, -0.2f), new Vector3(0.9f, 0.9f, 0.1f));
        EquipmentSet set = figure.AddComponent<EquipmentSet>();
        figure.AddComponent<EquipOnStart>().itemIds = new[] { HelmId, SwordId };

        GameObject topLeft = Child(root, "ViewTopLeft");
        topLeft.transform.localPosition = new Vector3(-300f, 450f, 0f);
        GameObject bottomRight = Child(root, "ViewBottomRight");
        bottomRight.transform.localPosition = new Vector3(-20f, 130f, 0f);
        var frame = Child(root, "ViewFrame");
        Widget<UISpriteWidget>(frame, "item_frame", new Vector3(280f, 320f, 1f), 0).pivot = UIWidget.PivotPoint.TopLeft;
        // Set after the pivot, which keeps the widget where it was drawn.
        frame.transform.localPosition = new Vector3(-300f, 450f, 0f);

        var cameraObject = new GameObject("FigureCamera");
        cameraObject.transform.parent = stage.transform;
        cameraObject.transform.position = FigurePosition + new Vector3(0f, 0.2f, -10f);
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 1f;
        camera.nearClipPlane = 0.1f;
        camera.farClipPlane = 20f;
        camera.cullingMask = 1 << FigureLayer;
        camera.clearFlags = CameraClearFlags.Depth;
        camera.depth = 10f;
        ViewportCamera viewport = cameraObject.AddComponent<ViewportCamera>();
        viewport.sourceCamera = uiCamera;
        viewport.topLeft = topLeft.transform;
        viewport.bottomRight = bottomRight.transform;
        viewport.fullSize = 4f;
        stage.SetActive(false);
        return set;
    }

    static void Point(GameObject figure, string name, EquipSlot slot, Vector3 local, Vector3 size)
    {
        var go = new GameObject(name);
        go.layer = FigureLayer;
        go.transform.parent = figure.transform;
        go.transform.localPosition = local;
        go.transform.localScale = size;
        go.AddComponent<EquipAttachPoint>().slot = slot;
    }

    // A slot's look: a background tinted by the item's quality, the icon and a collider.
    static void SlotLook(GameObject go, ItemSlotView view)
    {
        view.background = Widget<UISpriteWidget>(Child(go, "Back"), "item_slot", new Vector3(100f, 100f, 1f), 1);
        view.icon = Widget<UISpriteWidget>(Child(go, "Icon"), "item_none", new Vector3(30f, 30f, 1f), 2);
        go.AddComponent<BoxCollider>().size = new Vector3(100f, 100f, 1f);
    }

    static void BuildEquipSlot(GameObject root, EquipmentSet set, EquipSlot slot, Vector3 position)
    {
        GameObject go = Child(root, "Slot" + slot);
        go.transform.localPosition = position;
        EquipSlotView view = go.AddComponent<EquipSlotView>();
        view.equipment = set;
        view.slot = slot;
        SlotLook(go, view);
    }

    static void BuildGrid(ContentBuilder content, GameObject root)
    {
        GameObject template = Child(s_Templates, "Slot");
        StorageSlotView slotView = template.AddComponent<StorageSlotView>();
        SlotLook(template, slotView);

        GameObject go = Child(root, "Storage");
        go.transform.localPosition = GridPosition;
        ItemStorageGrid grid = go.AddComponent<ItemStorageGrid>();
        grid.slotTemplate = template;
        grid.storedItems.Add(new ItemInstance(VestId) { quality = ItemQuality.Improved, level = 30 });
        grid.storedItems.Add(new ItemInstance(CapId) { quality = ItemQuality.Superior, level = 12 });
        GameObject background = Child(go, "Background");
        UISpriteWidget back = Widget<UISpriteWidget>(background, "item_frame", Vector3.one, 0);
        back.pivot = UIWidget.PivotPoint.TopLeft;
        background.transform.localPosition = Vector3.zero;
        grid.background = back;
    }

    static void BuildCursor(GameObject root, Camera uiCamera)
    {
        GameObject go = Child(root, "ItemCursor");
        Widget<UISpriteWidget>(go, "item_none", new Vector3(30f, 30f, 1f), 100);
        go.AddComponent<ItemCursor>().uiCamera = uiCamera;
    }

    static void BuildTooltip(GameObject root, Camera uiCamera)
    {
        GameObject go = Child(root, "Tooltip");
        go.transform.localPosition = new Vector3(0f, 0f, 0f);
        TooltipDisplay tooltip = go.AddComponent<TooltipDisplay>();
        tooltip.uiCamera = uiCamera;
        GameObject back = Child(go, "Background");
        UISlicedSpriteWidget frame = Widget<UISlicedSpriteWidget>(back, "item_frame", Vector3.one, 30);
        frame.pivot = UIWidget.PivotPoint.TopLeft;
        back.transform.localPosition = Vector3.zero;
        tooltip.background = frame;
        // The frame is sized round the text's printed size, 10 units from its top left.
        GameObject text = Child(go, "Text");
        UILabelWidget label = GameFont.Label(text, "", new Vector3(10f, -10f, 0f), GameFont.Small, 31);
        // The pivot's setter keeps the drawn place: the label goes back to its margin after it
        // (else the text and the frame share their top left, and the frame fits the text flush).
        Vector3 margin = text.transform.localPosition;
        label.pivot = UIWidget.PivotPoint.TopLeft;
        text.transform.localPosition = margin;
        tooltip.textLabel = label;
    }

    static void BuildDragAndDrop(ContentBuilder content, GameObject root)
    {
        Child(root, "DragRoot").AddComponent<DragDropRoot>();
        GameObject marker = Child(s_Templates, "Marker");
        Widget<UISpriteWidget>(Child(marker, "Dot"), "item_shield", new Vector3(40f, 40f, 1f), 5);

        GameObject cards = Child(root, "Cards");
        cards.transform.localPosition = new Vector3(-160f, -300f, 0f);
        for (int i = 0; i < 2; ++i)
        {
            GameObject card = Child(cards, "Card" + (i + 1));
            card.transform.localPosition = new Vector3(i * 120f - 60f, 0f, 0f);
            Widget<UISpriteWidget>(card, i == 0 ? "item_card" : "item_cap", new Vector3(80f, 80f, 1f), 6);
            card.AddComponent<BoxCollider>().size = Vector3.one;
            card.AddComponent<DraggableItem>().spawnPrefab = marker;
        }
        GameObject container = Child(root, "Container");
        container.transform.localPosition = new Vector3(160f, -300f, 0f);
        Widget<UISpriteWidget>(Child(container, "Back"), "item_slot", new Vector3(200f, 140f, 1f), 3);
        container.AddComponent<BoxCollider>().size = new Vector3(200f, 140f, 1f);
        container.AddComponent<DropContainer>();
        GameObject surface = Child(root, "Surface");
        surface.transform.localPosition = new Vector3(0f, -430f, 0f);
        Widget<UISpriteWidget>(Child(surface, "Back"), "item_frame", new Vector3(600f, 70f, 1f), 3);
        // Deep enough that the face the rays hit stands a whole unit in front.
        surface.AddComponent<BoxCollider>().size = new Vector3(600f, 70f, 2f);
        surface.AddComponent<DropSurface>();
    }
}
