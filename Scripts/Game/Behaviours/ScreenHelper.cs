using KestoEngine;

// The UI scene's shared helper: builds the scene script objects, dresses creature pictures
// and icons, plays creature animations on models and pictures, binds screens to the UI camera
// and drives the overlay and the dimmer.
public class ScreenHelper : MonoBehaviour
{
    public const string MissingText = "ScreenHelper: no screen helper in the scene";
    public const string IconFramePath = "UI/IconFrame";
    public const string SmallIconFramePath = "UI/SmallIconFrame";
    public const string AtlasPathPrefix = "Atlases/";
    public const string PictureSuffix = "_pic";
    public const string IconSuffix = "_ico";
    public const string SmallIconSuffix = "_sic";
    public const string SpriteSuffix = "_spr";
    public const string FrameSuffix = "_frame";
    // The stand-in picture of a creature without one, and its warning (once per name).
    public const string UnknownCreature = "unknown";
    public const string NoPictureText = "ScreenHelper: no picture of ";
    public const string NoPictureSuffix = "; shown as unknown";
    public const string CloseMessage = "FadeToBlack";
    public const string FadeMessage = "FadeToWhite";
    public const string OpenMessage = "FadeToClear";
    public const string LoopingClip = "idle";
    public const string AttackClip = "attack";
    public const string SkillClip = "skill";
    public const string HitClip = "hit";
    public const string DownClip = "down";

    // In the order they are made under the UI root.
    public static readonly string[] SceneNames = {
        "Battle", "Browse", "StaticPage", "Help", "StaticPanel", "Home",
        "Quest", "Settings", "Viewer", "Party", "FirstPlay",
    };
    // Each atlas holds the pictures of the creatures up to its boundary name, in sort order.
    public static readonly string[] AtlasBounds = { "mk0016", "mk0032", "mk0048", "mk0064", "mk0075" };
    public static readonly string[] AtlasNames = { "CreatureAtlas1", "CreatureAtlas2", "CreatureAtlas3", "CreatureAtlas4", "CreatureAtlas5" };
    public static readonly string[] FrameSprites = { "frame_0", "frame_1", "frame_2" };
    public static readonly string[] SmallFrameSprites = { "sframe_0", "sframe_1", "sframe_2" };

    public GameObject iconFramePrefab;
    public GameObject smallIconFramePrefab;
    public Camera uiCamera;
    public GameObject overlay;
    public GameObject dimmer;
    public GameObject inputBlocker;
    public GameObject uiRoot;

    public static ScreenHelper instance;

    public static ScreenHelper GetScreenHelper()
    {
        if (instance == null)
        {
            instance = (ScreenHelper)Object.FindObjectOfType(typeof(ScreenHelper));
            if (instance == null)
                Debug.LogError((object)MissingText);
        }
        return instance;
    }

    void Start()
    {
        uiRoot = GameObject.Find(GameNames.UIRoot);
        iconFramePrefab = Resources.Load(IconFramePath) as GameObject;
        smallIconFramePrefab = Resources.Load(SmallIconFramePath) as GameObject;
        CreateSceneObjects();
    }

    public void CreateSceneObjects()
    {
        foreach (string name in SceneNames)
            CreateSceneObject(name);
    }

    public void CreateSceneObject(string name)
    {
        var go = new GameObject(name + GameNames.SceneSuffix);
        go.AddComponent(name + GameNames.SceneSuffix);
        LayoutUtil.AttachChild(uiRoot, go);
    }

    // The atlas holding the creature's picture: the empty name after the last boundary.
    public static string AtlasFor(string creatureName)
    {
        for (int i = 0; i < AtlasBounds.Length; ++i)
            if (creatureName.CompareTo(AtlasBounds[i]) <= 0)
                return AtlasNames[i];
        return "";
    }

    static readonly System.Collections.Generic.HashSet<string> s_Unpictured = new System.Collections.Generic.HashSet<string>();

    // The sprite of creatureName + suffix in the atlas; for a creature it lacks, the unknown
    // creature's (when the atlas has one), warned once per name.
    static string PictureName(UISpriteAtlas atlas, string creatureName, string suffix)
    {
        if (atlas == null || atlas.FindSprite(creatureName + suffix) != null || atlas.FindSprite(UnknownCreature + suffix) == null)
            return creatureName + suffix;
        if (s_Unpictured.Add(creatureName))
            Debug.LogWarning(NoPictureText + creatureName + NoPictureSuffix);
        return UnknownCreature + suffix;
    }

    public void ShowCreatureImage(GameObject holder, string creatureName)
    {
        string atlasName = AtlasFor(creatureName);
        // Past the last atlas: the first atlas's stand-in.
        if (atlasName == "")
            atlasName = AtlasNames[0];
        GameObject atlasObject = GameObject.Find(atlasName);
        if (atlasObject == null)
        {
            atlasObject = (GameObject)Instantiate(Resources.Load(AtlasPathPrefix + atlasName));
            atlasObject.name = atlasName;
            DontDestroyOnLoad(atlasObject);
        }
        LayoutUtil.AttachChild(gameObject, atlasObject);
        UISpriteWidget sprite = holder.GetComponent<UISpriteWidget>();
        sprite.atlas = atlasObject.GetComponent<UISpriteAtlas>();
        sprite.spriteName = PictureName(sprite.atlas, creatureName, PictureSuffix);
    }

    public void ShowCreatureIcon(GameObject slot, string creatureName, int kind)
    {
        GameObject frame = DressIcon(slot, creatureName, IconSuffix, iconFramePrefab, FrameSprites, kind);
        frame.name = slot.name + FrameSuffix;
    }

    public void ShowCreatureIconSmall(GameObject slot, string creatureName, int kind)
    {
        DressIcon(slot, creatureName, SmallIconSuffix, smallIconFramePrefab, SmallFrameSprites, kind);
    }

    // The icon, and over it a frame showing the creature's kind (none for an unknown kind). A
    // slot without a sprite of its own (a list's row, which its highlight scales to 1) shows the
    // icon on its first child sprite, the frame beside that sprite under the row.
    GameObject DressIcon(GameObject slot, string creatureName, string suffix, GameObject framePrefab, string[] frameSprites, int kind)
    {
        UISpriteWidget slotSprite = slot.GetComponent<UISpriteWidget>();
        if (slotSprite == null)
            slotSprite = slot.GetComponentInChildren<UISpriteWidget>();
        slotSprite.spriteName = PictureName(slotSprite.atlas, creatureName, suffix);
        // A picture is drawn whole at its own size, on an entry's sliced face too.
        slotSprite.type = UISpriteWidget.SpriteType.Simple;
        slotSprite.SnapToPixels();
        GameObject frame = (GameObject)Instantiate(framePrefab);
        LayoutUtil.AttachChild(slotSprite.transform.parent.gameObject, frame);
        frame.transform.localPosition = slotSprite.transform.localPosition;
        frame.transform.localScale = slotSprite.transform.localScale;
        UISpriteWidget frameSprite = frame.GetComponent<UISpriteWidget>();
        frameSprite.spriteName = kind >= 0 && kind < frameSprites.Length ? frameSprites[kind] : "";
        frameSprite.SnapToPixels();
        frameSprite.depth = slotSprite.depth + 1;
        return frame;
    }

    public void ShowCreatureSprite(GameObject target, string creatureName)
    {
        UISpriteWidget sprite = target.GetComponent<UISpriteWidget>();
        sprite.spriteName = PictureName(sprite.atlas, creatureName, SpriteSuffix);
        sprite.type = UISpriteWidget.SpriteType.Simple;
        sprite.SnapToPixels();
    }

    public bool IsPicture(GameObject obj)
    {
        string name = obj.name;
        return name.Length >= 2 && name.Substring(0, 2) == GameNames.PicturePrefix;
    }

    public bool IsPlayingAnimation(GameObject model, string clip)
    {
        if (IsPicture(model))
            return false;
        return model.GetComponent<Animation>().IsPlaying(clip);
    }

    // Models cross-fade to the clip; pictures get scale pulses in its place.
    public void PlayModelAnimation(GameObject model, string clip)
    {
        if (!IsPicture(model))
        {
            model.GetComponent<Animation>().CrossFade(clip, 0.3f);
            return;
        }
        var args = new System.Collections.Hashtable();
        if (clip == LoopingClip)
        {
            PlaceForEffect(model);
            args["xaxis"] = 0.95f;
            args["yaxis"] = 0.95f;
            args["easing"] = (MotionTween.EaseType)22;
            args["repeat"] = (MotionTween.LoopType)2;
            args["pace"] = 200;
            MotionTween.LaunchScaleTween(model, args);
        }
        else if (clip == AttackClip || clip == SkillClip)
        {
            PlaceForEffect(model);
            args["xaxis"] = 1.5f;
            args["yaxis"] = 1.5f;
            args["easing"] = (MotionTween.EaseType)22;
            args["pace"] = 1000;
            MotionTween.LaunchScaleTween(model, args);
        }
        else if (clip == HitClip || clip == DownClip)
        {
            model.transform.localScale = new Vector3(640f, 640f, 1f);
            model.transform.localPosition = Vector3.zero;
            args["uselocal"] = true;
            args["easing"] = (MotionTween.EaseType)21;
            if (model.GetComponent<NamedValueHolder>().Record.baseValue <= 0)
            {
                args["xaxis"] = 640.2f;
                args["repeat"] = (MotionTween.LoopType)2;
            }
            else
            {
                args["xaxis"] = 640.2f;
                args["yaxis"] = 640.2f;
            }
            args["duration"] = 0.3f;
            MotionTween.KickSize(model, args);
        }
    }

    static void PlaceForEffect(GameObject model)
    {
        model.transform.localPosition = Vector3.zero;
        model.transform.localScale = new Vector3(640f, 640f, 1f);
    }

    public void BindScreen(GameObject screen)
    {
        foreach (UIScreenAnchor anchor in screen.GetComponentsInChildren<UIScreenAnchor>())
            anchor.referenceCamera = uiCamera;
    }

    public void SendCloseMessage()
    {
        overlay.SendMessage(CloseMessage);
    }

    public void SendFadeMessage()
    {
        overlay.GetComponent<UISpriteWidget>().color = new Color(1f, 1f, 1f, 0f);
        overlay.SendMessage(FadeMessage);
    }

    public void SendOpenMessage()
    {
        overlay.SendMessage(OpenMessage);
    }

    public void ShowDimmer(Color color)
    {
        dimmer.transform.localPosition = new Vector3(0f, 0f, -0.1f);
        dimmer.transform.localScale = new Vector3(ScreenMetrics.layoutWidth + 10, ScreenMetrics.layoutHeight + 10, 1f);
        UIColorTween.StartOn(dimmer, 0.3f, color);
        inputBlocker.SetActive(true);
    }

    public void HideDimmer()
    {
        inputBlocker.SetActive(false);
        if (dimmer.activeInHierarchy)
            dimmer.SendMessage(OpenMessage);
    }

    public void ClearAttachedAtlases()
    {
        var children = new System.Collections.Generic.List<GameObject>();
        foreach (Transform child in transform)
            children.Add(child.gameObject);
        foreach (GameObject child in children)
            Destroy(child);
    }
}
