using System.Collections.Generic;
using KestoEngine;

// The screen parts' look: the UI atlas over a generated texture, the confirm buttons, the overlay
// and dimmer sprites, the icon frames, the creature atlases, and the menu dial on each layout
// root's frame with its zone and tracker prefabs.
//
// The UI atlas is a stored resource ("UI/Atlas") that the scene's widgets and the prefabs' refer
// to alike; the scene object "UIAtlasPainter" makes its texture when the scene wakes. A screen's
// content adds its own sprites with `AddUISprites` (a name already there keeps its colour).
public static class ScreenContent
{
    public const string UIAtlasName = "UIAtlas";
    public const string UIAtlasPath = "UI/Atlas";
    public const string ShaderPath = "Shaders/UIVertexColor.shader";
    // Its variant for clipping panels, which the kit's draw batches find by name.
    public const string ClipShaderPath = "Shaders/UIVertexColorAlphaClip.shader";
    public const int UIAtlasTextureSize = 512;
    public const string WhiteSprite = "white";
    public const string ConfirmSprite = "confirm";
    public const string ConfirmText = "OK";
    public const string ZonePrefabPath = "UI/DialZone";
    public const string TrackerPrefabPath = "UI/DialTracker";
    // The confirm button's cell colour.
    public static readonly Color ConfirmColor = new Color(0.2f, 0.6f, 1f, 1f);
    public static readonly Vector3 ConfirmPosition = new Vector3(0f, -380f, 0f);
    // A page's back entry beside the confirm button, on its left, covering none of it.
    public static readonly Vector3 BackPosition = new Vector3(-220f, -390f, 0f);
    public const float BackWidth = 160f;
    public static readonly Vector3 DialPosition = new Vector3(0f, 120f, 0f);
    public const float DialSize = 300f;
    // The zones and the tracker meet only each other: the event camera's ray passes them by, so
    // the entries under the dial keep their taps.
    public const int DialLayer = 2;

    static readonly KeyValuePair<string, Color>[] Cells = {
        new KeyValuePair<string, Color>(WhiteSprite, Color.white),
        new KeyValuePair<string, Color>(ConfirmSprite, ConfirmColor),
        new KeyValuePair<string, Color>(ConfirmSprite + GameNames.SelectedSpriteSuffix, new Color(0.4f, 0.8f, 1f, 1f)),
        new KeyValuePair<string, Color>("frame_0", new Color(0.8f, 0.2f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("frame_1", new Color(0.2f, 0.8f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("frame_2", new Color(0.8f, 0.8f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("sframe_0", new Color(0.6f, 0.1f, 0.1f, 1f)),
        new KeyValuePair<string, Color>("sframe_1", new Color(0.1f, 0.6f, 0.1f, 1f)),
        new KeyValuePair<string, Color>("sframe_2", new Color(0.6f, 0.6f, 0.1f, 1f)),
        new KeyValuePair<string, Color>("dial000", new Color(0.9f, 0.5f, 0.1f, 1f)),
        new KeyValuePair<string, Color>("dial001", new Color(0.9f, 0.4f, 0.2f, 1f)),
        new KeyValuePair<string, Color>("dial002", new Color(0.9f, 0.3f, 0.3f, 1f)),
    };

    // The UI atlas, once Build has made it.
    public static UISpriteAtlas UIAtlas { get { return s_UIAtlas; } }

    static UISpriteAtlas s_UIAtlas;
    static GeneratedAtlas s_UIPainter;

    public static void Build(ContentBuilder content, GameObject uiRoot, Camera uiCamera)
    {
        UISpriteAtlas atlas = BuildAtlas(content, uiRoot);
        GameFont.Make(content, s_Shader);
        MakeFrameRings(atlas);
        BuildIconFrame(content, atlas, ScreenHelper.IconFramePath, ScreenHelper.FrameSprites[0]);
        BuildIconFrame(content, atlas, ScreenHelper.SmallIconFramePath, ScreenHelper.SmallFrameSprites[0]);
        PlainLooks.Read(content);
        BuildCreatureAtlases(content);
        PagePictures.Build(content);
        CellPictures.Paint(content);
        GameObject zone = BuildZonePrefab(content);
        GameObject tracker = BuildTrackerPrefab(content);
        foreach (string name in new[] { GameNames.LayoutRootA, GameNames.LayoutRootB })
        {
            Transform layout = uiRoot.transform.Find(name);
            Transform confirm = layout.Find("Frame").Find(SceneScript.ConfirmHolderName).Find(SceneScript.ConfirmButtonName);
            confirm.localPosition = ConfirmPosition;
            confirm.localScale = new Vector3(160f, 80f, 1f);
            Sprite(confirm.gameObject, atlas, ConfirmSprite, Color.white, 1);
            BoxCollider box = confirm.gameObject.AddComponent<BoxCollider>();
            box.size = Vector3.one;
            GameFont.Caption(confirm.gameObject, ConfirmText, 2);
            // On the frame: shown and hidden with it, so neither in the battle nor the viewer; its
            // indicator only while the dial turns.
            BuildDial(layout.Find("Frame").gameObject, atlas, zone, tracker, uiCamera);
        }
        // Hidden until a handler sizes them: white sprites over everything else, labels included.
        // A cover puts itself at its parent's origin, so each lies under a layer of its own, a
        // panel in front of the pages' glyphs (which print 2 units forward).
        foreach (string name in new[] { "Overlay", "Dimmer" })
        {
            Transform cover = uiRoot.transform.Find(name);
            var layer = new GameObject(name + "Layer");
            layer.transform.parent = uiRoot.transform;
            layer.layer = uiRoot.layer;
            layer.transform.localPosition = new Vector3(0f, 0f, name == "Overlay" ? -20f : -10f);
            layer.AddComponent<UIWidgetPanel>();
            cover.parent = layer.transform;
            cover.localPosition = Vector3.zero;
            cover.localScale = new Vector3(0f, 0f, 1f);
            Sprite(cover.gameObject, atlas, WhiteSprite, new Color(0f, 0f, 0f, 0f), name == "Overlay" ? 20 : 10);
            cover.gameObject.AddComponent<UIColorTween>().enabled = false;
        }
    }

    static UISpriteWidget Sprite(GameObject go, UISpriteAtlas atlas, string spriteName, Color color, int depth)
    {
        UISpriteWidget sprite = go.AddComponent<UISpriteWidget>();
        sprite.atlas = atlas;
        sprite.spriteName = spriteName;
        sprite.color = color;
        sprite.depth = depth;
        return sprite;
    }

    static Shader s_Shader;

    // The UI's shader, once Build has made it.
    public static Shader UIShader { get { return s_Shader; } }

    // The atlas as a resource; its painter in the scene, under the UI root, on a texture with
    // room for 256 cells.
    static UISpriteAtlas BuildAtlas(ContentBuilder content, GameObject uiRoot)
    {
        s_Shader = content.Shader(ShaderPath);
        content.Shader(ClipShaderPath);
        var go = new GameObject(UIAtlasName);
        s_UIAtlas = go.AddComponent<UISpriteAtlas>();
        var painter = new GameObject("UIAtlasPainter");
        painter.transform.parent = uiRoot.transform;
        painter.layer = uiRoot.layer;
        s_UIPainter = painter.AddComponent<GeneratedAtlas>();
        s_UIPainter.atlas = s_UIAtlas;
        s_UIPainter.shader = s_Shader;
        s_UIPainter.textureSize = UIAtlasTextureSize;
        foreach (KeyValuePair<string, Color> cell in Cells)
            AddCell(s_UIAtlas, s_UIPainter, cell.Key, cell.Value);
        content.Prefab(UIAtlasPath, go);
        return s_UIAtlas;
    }

    // Adds sprites to the UI atlas, one cell each, in order.
    public static void AddUISprites(string[] names, Color[] colors)
    {
        for (int i = 0; i < names.Length; ++i)
            if (s_UIAtlas.spriteList.Find(sprite => sprite.name == names[i]) == null)
                AddCell(s_UIAtlas, s_UIPainter, names[i], colors[i]);
        foreach (GeneratedAtlas painter in s_LevelPainters)
            painter.cellColors = s_UIPainter.cellColors;
    }

    static readonly List<GeneratedAtlas> s_LevelPainters = new List<GeneratedAtlas>();

    // A painter of the UI atlas in the scene being built, for a level that uses the atlas: the
    // start-up scene's painter goes with that scene. It paints every sprite added to the atlas.
    public static GeneratedAtlas AddUIAtlasPainter()
    {
        var go = new GameObject("UIAtlasPainter");
        GeneratedAtlas painter = go.AddComponent<GeneratedAtlas>();
        painter.atlas = s_UIAtlas;
        painter.shader = s_UIPainter.shader;
        painter.textureSize = s_UIPainter.textureSize;
        painter.cellSize = s_UIPainter.cellSize;
        painter.cellColors = s_UIPainter.cellColors;
        s_LevelPainters.Add(painter);
        return painter;
    }

    static void AddCell(UISpriteAtlas atlas, GeneratedAtlas generated, string name, Color color)
    {
        int index = generated.cellColors.Length;
        if (index >= (generated.textureSize / generated.cellSize) * (generated.textureSize / generated.cellSize))
            throw new System.InvalidOperationException("atlas " + atlas.name + " has no room for sprite " + name);
        var sprite = new UISpriteAtlas.Sprite();
        sprite.name = name;
        // A pixel in from each edge, so sampling never reaches the neighbour cell.
        Rect cell = generated.CellRect(index);
        sprite.outerRect = new Rect(cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2);
        sprite.innerRect = sprite.outerRect;
        atlas.spriteList.Add(sprite);
        var colors = new Color[index + 1];
        System.Array.Copy(generated.cellColors, colors, index);
        colors[index] = color;
        generated.cellColors = colors;
    }

    // Creature pictures, made from each id at build time (CreaturePictures). Each creature atlas
    // is a 512 texture of 5 x 5 cells: its creatures' pictures, then the unknown creature's. The
    // icons, small icons and plain sprites sit on the UI atlas's texture below its cells.
    public const string UnknownCreature = "unknown";
    // An icon fills a member's slot as the empty slots' pictures do (96 pixels).
    public const int PictureCell = 102, PictureSize = 96, IconSize = 96, SmallIconSize = 44, SpriteSize = 60;
    public const int UITextureWidth = 2048, UITextureHeight = 2048;
    const int CreatureTextureSize = 512;

    static Texture2D s_UITexture;
    static Color[] s_UIPixels;

    // The kinds of the creature table by id (kind 0 for a row without one).
    public static Dictionary<string, int> ReadKinds(ContentBuilder content)
    {
        var kinds = new Dictionary<string, int>();
        string[] lines = content.ReadText("Tables/creatures.txt").Split('\n');
        for (int i = 1; i < lines.Length; ++i)
        {
            string[] fields = lines[i].Trim().Split(',');
            int kind;
            if (fields.Length > 2 && int.TryParse(fields[2], out kind))
                kinds[fields[0]] = kind;
        }
        return kinds;
    }

    // Copies a square picture (rows from the bottom) to x, y in pixels from the texture's top left.
    static void Blit(Color[] target, int width, int height, Color[] picture, int size, int x, int y)
    {
        for (int row = 0; row < size; ++row)
            System.Array.Copy(picture, row * size, target, (height - y - size + row) * width + x, size);
    }

    static void AddPictureSprite(UISpriteAtlas atlas, string name, int x, int y, int size)
    {
        var sprite = new UISpriteAtlas.Sprite();
        sprite.name = name;
        sprite.outerRect = new Rect(x, y, size, size);
        sprite.innerRect = sprite.outerRect;
        atlas.spriteList.Add(sprite);
    }

    // Places the next picture of a shelf of cells `cell` wide in a region from `top` down.
    static void ShelfPlace(int index, int cell, int top, out int x, out int y)
    {
        int perRow = UITextureWidth / cell;
        x = (index % perRow) * cell + 1;
        y = top + (index / perRow) * cell + 1;
    }

    static int ShelfRows(int count, int cell)
    {
        int perRow = UITextureWidth / cell;
        return (count + perRow - 1) / perRow;
    }

    static void BuildCreatureAtlases(ContentBuilder content)
    {
        Dictionary<string, int> kinds = ReadKinds(content);
        int last = int.Parse(ScreenHelper.AtlasBounds[ScreenHelper.AtlasBounds.Length - 1].Substring(2));
        s_UIPixels = new Color[UITextureWidth * UITextureHeight];
        var atlases = new UISpriteAtlas[ScreenHelper.AtlasNames.Length];
        var pixels = new Color[atlases.Length][];
        var counts = new int[atlases.Length];
        for (int i = 0; i < atlases.Length; ++i)
        {
            atlases[i] = new GameObject(ScreenHelper.AtlasNames[i]).AddComponent<UISpriteAtlas>();
            pixels[i] = new Color[CreatureTextureSize * CreatureTextureSize];
        }
        // Each shelf as many rows as the creatures (numbers 0 to last) take.
        int iconTop = UIAtlasTextureSize, smallTop = iconTop + ShelfRows(last + 1, IconSize + 2) * (IconSize + 2);
        int spriteTop = smallTop + ShelfRows(last + 1, SmallIconSize + 2) * (SmallIconSize + 2);
        s_PictureX = 0;
        s_PictureY = spriteTop + ShelfRows(last + 1, SpriteSize + 2) * (SpriteSize + 2);
        s_PictureRowHeight = 0;
        for (int number = 0; number <= last; ++number)
        {
            // Number 0 is the unknown creature, last on every creature atlas.
            string creature = number == 0 ? UnknownCreature : "mk" + number.ToString("0000");
            int kind;
            kinds.TryGetValue(creature, out kind);
            CreaturePictures look = number == 0 ? null : new CreaturePictures(creature, kind);
            System.Func<int, Color[]> render = PlainLooks.Painter(content, number == 0 ? -1 : kind,
                size => look != null ? look.Render(size) : CreaturePictures.RenderUnknown(size));
            int[] atlasIndices = number == 0 ? new[] { 0, 1, 2, 3, 4 } : new[] { System.Array.IndexOf(ScreenHelper.AtlasNames, ScreenHelper.AtlasFor(creature)) };
            Color[] picture = render(PictureSize);
            foreach (int a in atlasIndices)
            {
                int cell = number == 0 ? 24 : counts[a]++;
                int px = (cell % 5) * PictureCell + 3, py = (cell / 5) * PictureCell + 3;
                Blit(pixels[a], CreatureTextureSize, CreatureTextureSize, picture, PictureSize, px, py);
                AddPictureSprite(atlases[a], creature + ScreenHelper.PictureSuffix, px, py, PictureSize);
            }
            int x, y;
            ShelfPlace(number, IconSize + 2, iconTop, out x, out y);
            Blit(s_UIPixels, UITextureWidth, UITextureHeight, render(IconSize), IconSize, x, y);
            AddPictureSprite(s_UIAtlas, creature + ScreenHelper.IconSuffix, x, y, IconSize);
            ShelfPlace(number, SmallIconSize + 2, smallTop, out x, out y);
            Blit(s_UIPixels, UITextureWidth, UITextureHeight, render(SmallIconSize), SmallIconSize, x, y);
            AddPictureSprite(s_UIAtlas, creature + ScreenHelper.SmallIconSuffix, x, y, SmallIconSize);
            ShelfPlace(number, SpriteSize + 2, spriteTop, out x, out y);
            Blit(s_UIPixels, UITextureWidth, UITextureHeight, render(SpriteSize), SpriteSize, x, y);
            AddPictureSprite(s_UIAtlas, creature + ScreenHelper.SpriteSuffix, x, y, SpriteSize);
        }
        for (int i = 0; i < atlases.Length; ++i)
        {
            var texture = new Texture2D(CreatureTextureSize, CreatureTextureSize, TextureFormat.RGBA32, false);
            texture.name = ScreenHelper.AtlasNames[i];
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.SetPixels(pixels[i]);
            texture.Apply();
            ContentBuilder.StoreUnreadable(texture);
            var material = new Material(s_Shader);
            material.name = ScreenHelper.AtlasNames[i];
            material.mainTexture = texture;
            atlases[i].material = material;
            content.Prefab(ScreenHelper.AtlasPathPrefix + ScreenHelper.AtlasNames[i], atlases[i].gameObject);
        }
    }

    // The pictures' shelves below the creatures' sprites: the next free place and its row's height.
    static int s_PictureX, s_PictureY, s_PictureRowHeight;

    // A picture the content painted as a sprite of the UI atlas, a pixel apart from the others.
    // A sprite of the name already there (a flat cell) shows the picture from then on. A border
    // above 0 makes it a sliced sprite's: its inner rectangle that far in from each edge.
    public static void AddUIPicture(string name, PictureCanvas picture, int border = 0)
    {
        PlainLooks.Flatten(picture);
        if (s_PictureX + picture.width + 2 > UITextureWidth)
        {
            s_PictureX = 0;
            s_PictureY += s_PictureRowHeight;
            s_PictureRowHeight = 0;
        }
        int x = s_PictureX + 1, y = s_PictureY + 1;
        if (y + picture.height + 1 > UITextureHeight)
            throw new System.InvalidOperationException("the UI atlas has no room for the picture " + name);
        for (int row = 0; row < picture.height; ++row)
            System.Array.Copy(picture.pixels, row * picture.width, s_UIPixels, (UITextureHeight - y - picture.height + row) * UITextureWidth + x, picture.width);
        s_PictureX += picture.width + 2;
        s_PictureRowHeight = System.Math.Max(s_PictureRowHeight, picture.height + 2);
        UISpriteAtlas.Sprite sprite = s_UIAtlas.spriteList.Find(s => s.name == name);
        if (sprite == null)
        {
            sprite = new UISpriteAtlas.Sprite();
            sprite.name = name;
            s_UIAtlas.spriteList.Add(sprite);
        }
        sprite.outerRect = new Rect(x, y, picture.width, picture.height);
        sprite.innerRect = border > 0 ? new Rect(x + border, y + border, picture.width - 2 * border, picture.height - 2 * border) : sprite.outerRect;
    }

    // After every screen has added its sprites: the UI atlas's texture, its cells painted over
    // the creatures' icons and sprites, for every painter of the atlas.
    public static void FinishUIAtlas()
    {
        s_UIPainter.PaintCells(s_UIPixels, UITextureWidth, UITextureHeight);
        s_UITexture = new Texture2D(UITextureWidth, UITextureHeight, TextureFormat.RGBA32, false);
        s_UITexture.name = UIAtlasName;
        s_UITexture.filterMode = FilterMode.Point;
        s_UITexture.wrapMode = TextureWrapMode.Clamp;
        s_UITexture.SetPixels(s_UIPixels);
        s_UITexture.Apply();
        // The UI atlas is the game's largest picture (8 MB): nothing reads it back.
        ContentBuilder.StoreUnreadable(s_UITexture);
        s_UIPainter.texture = s_UITexture;
        foreach (GeneratedAtlas painter in s_LevelPainters)
            painter.texture = s_UITexture;
    }

    // An icon's frame: a ring of a kind's colour around the icon (a sliced sprite of the UI atlas
    // without its centre, so it keeps the icon's size), its kind's frame set when it is placed.
    static void BuildIconFrame(ContentBuilder content, UISpriteAtlas atlas, string path, string spriteName)
    {
        var frame = new GameObject(path.Substring(path.LastIndexOf('/') + 1));
        UISpriteWidget sprite = Sprite(frame, atlas, spriteName, Color.white, 0);
        sprite.type = UISpriteWidget.SpriteType.Sliced;
        sprite.drawCenter = false;
        content.Prefab(path, frame);
    }

    const int FrameBorder = 4;

    static void MakeFrameRings(UISpriteAtlas atlas)
    {
        foreach (UISpriteAtlas.Sprite sprite in atlas.spriteList)
            if (System.Array.IndexOf(ScreenHelper.FrameSprites, sprite.name) >= 0 || System.Array.IndexOf(ScreenHelper.SmallFrameSprites, sprite.name) >= 0)
            {
                Rect o = sprite.outerRect;
                sprite.innerRect = new Rect(o.x + FrameBorder, o.y + FrameBorder, o.width - 2 * FrameBorder, o.height - 2 * FrameBorder);
            }
    }

    // A zone of the dial: a trigger box, a third of the dial wide, deep enough to meet the tracker.
    static GameObject BuildZonePrefab(ContentBuilder content)
    {
        var zone = new GameObject("DialZone");
        zone.layer = DialLayer;
        zone.transform.localScale = new Vector3(0.3f, 0.3f, 4f);
        BoxCollider box = zone.AddComponent<BoxCollider>();
        box.size = Vector3.one;
        box.isTrigger = true;
        zone.AddComponent<MenuDialSegment>();
        content.Prefab(ZonePrefabPath, zone);
        return zone;
    }

    // The finger's stand-in: a small kinematic box with the tag the zones answer to.
    static GameObject BuildTrackerPrefab(ContentBuilder content)
    {
        var tracker = new GameObject("DialTracker");
        tracker.layer = DialLayer;
        tracker.tag = GameNames.DialTrackerTag;
        tracker.transform.position = new Vector3(0f, 0f, 100f);
        BoxCollider box = tracker.AddComponent<BoxCollider>();
        box.size = new Vector3(0.02f, 0.02f, 0.5f);
        Rigidbody body = tracker.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        content.Prefab(TrackerPrefabPath, tracker);
        return tracker;
    }

    static void BuildDial(GameObject frame, UISpriteAtlas atlas, GameObject zone, GameObject tracker, Camera uiCamera)
    {
        var dialObject = new GameObject("Dial");
        dialObject.transform.parent = frame.transform;
        dialObject.layer = frame.layer;
        dialObject.transform.localPosition = DialPosition;
        dialObject.transform.localScale = new Vector3(DialSize, DialSize, DialSize);
        MenuDial dial = dialObject.AddComponent<MenuDial>();
        dial.segmentPrefab = zone;
        dial.tracker = tracker;
        dial.touchCamera = uiCamera;
        var indicator = new GameObject("Indicator");
        indicator.transform.parent = dialObject.transform;
        indicator.layer = frame.layer;
        indicator.transform.localPosition = Vector3.zero;
        indicator.transform.localScale = new Vector3(0.2f, 0.2f, 1f);
        UISpriteWidget sprite = Sprite(indicator, atlas, GameNames.DialIndicatorPrefix + 0.ToString(GameNames.DialIndicatorFormat), Color.white, 2);
        // Hidden over a still page: shown only while a finger turns the dial.
        sprite.enabled = false;
        dialObject.AddComponent<DialIndicatorShow>().sprite = sprite;
        dial.indicator = indicator;
    }
}
