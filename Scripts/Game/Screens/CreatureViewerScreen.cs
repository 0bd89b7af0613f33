using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// One creature on a stage: a model revealed through a shader fade with a particle burst and a
// roar, turned by dragging and zoomed with a slider; a creature without a model shows its
// 640 x 640 picture. Reached from a finished code scan or directly with a creature's name.
public class CreatureViewerScreen : MonoBehaviour
{
    // The viewer's models of their own: the battle's folder holds the models its own camera draws.
    public const string ModelPathPrefix = "ViewerModels/";
    public const string PicturePrefix = GameNames.PicturePrefix + "V";
    public const string PickerName = "AnimationPicker";
    public const string SliderName = "ZoomSlider";
    public const string PlatformName = "Platform";
    public const string TintChildName = "Backdrop";
    public const string ViewerTag = GameNames.ViewerTag;
    public const string OpenDetailMessage = "OpenDetail";
    public const string PickerMessage = "PlayModelAnimation";
    public const string BackMessage = "OnBackClicked";
    public static readonly string[] FadeProperties = { "_FadeAlpha", "_FadeEdge", "_FadeMix" };
    public const string GlowProperty = "_FadeGlow";
    public static readonly string[] PickerClips = {
        ModelReaction.IdleClip, ScreenHelper.AttackClip, ScreenHelper.SkillClip, ScreenHelper.HitClip,
        ModelReaction.RoarClip, ScreenHelper.DownClip };
    public const string BadFlagText = "CreatureViewerScreen: the flag is no boolean, the scan is kept: ";
    public const string NoNameText = "CreatureViewerScreen: the scanned code names no creature: ";
    public const string DebugText = "CreatureViewerScreen: ";

    public GameObject introPrefab;
    public CodeScanPanel sourcePanel;
    public GameObject stagePrefab;
    public GameObject sourceBanner;
    public GameObject animationPicker;
    public GameObject zoomSlider;
    public GameObject waitIndicator;
    public GameObject confirmButton;
    public GameObject backEntry;
    public GameObject effectPrefab;
    public GameObject model;
    public string creatureName = "";
    public Shader fadeShader;
    public float rotateDivisor = 20f;
    public float pressX, pressY;
    public float dragX, dragY;
    public float deltaX, deltaY;
    public Vector3 modelBaseScale = Vector3.zero;
    public bool openedWithSource;
    public bool keepSourceState = true;
    public CreatureViewerState state;
    public bool leaving;
    // Set once the reveal has ended and the creature can be turned and tapped.
    public bool revealed;

    public void OpenWithSource(string flagText)
    {
        openedWithSource = true;
        bool flag;
        if (bool.TryParse(flagText == null ? "" : flagText.Trim(), out flag))
            keepSourceState = flag;
        else
        {
            keepSourceState = true;
            Debug.LogWarning(BadFlagText + flagText);
        }
        state = CreatureViewerState.Opening;
        waitIndicator.transform.parent.gameObject.SetActive(true);
        UIMessageOnEvent click = confirmButton.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = BackMessage;
        // The scan page's own way out, before a code is read as after.
        WireBackEntry();
        StartCoroutine(PrepareSequence());
    }

    void WireBackEntry()
    {
        backEntry = GameObject.Find(RoadNames.BackEntry);
        if (backEntry == null)
            return;
        backEntry.SetActive(true);
        UIMessageOnEvent back = backEntry.GetComponent<UIMessageOnEvent>();
        back.messageTarget = gameObject;
        back.messageName = BackMessage;
    }

    IEnumerator PrepareSequence()
    {
        waitIndicator.transform.parent.gameObject.SetActive(true);
        if (!keepSourceState)
            sourcePanel.StartScan();
        ScriptLog.Log(DebugText + "waiting for the scan");
        introPrefab = (GameObject)Instantiate(introPrefab);
        state = CreatureViewerState.WaitingForSource;
        yield return null;
    }

    void Update()
    {
        if (leaving)
            return;
        switch (state)
        {
            case CreatureViewerState.WaitingForSource:
                if (sourcePanel.ready)
                    StartCoroutine(BuildAfterSource());
                break;
            case CreatureViewerState.Rotating:
                RotateByDrag();
                break;
            case CreatureViewerState.Zooming:
                if (Input.GetMouseButtonUp(0))
                    state = CreatureViewerState.Rotating;
                break;
        }
    }

    IEnumerator BuildAfterSource()
    {
        state = CreatureViewerState.Building;
        yield return new WaitForSeconds(1f);
        ScriptLog.Log(DebugText + "scan ready");
        ScreenHelper.GetScreenHelper().SendFadeMessage();
        yield return new WaitForSeconds(0.5f);
        waitIndicator.transform.parent.gameObject.SetActive(false);
        Build();
        DestroyTaggedObjects();
    }

    public void OpenForCreature(string name)
    {
        openedWithSource = false;
        waitIndicator.transform.parent.gameObject.SetActive(false);
        state = CreatureViewerState.Building;
        creatureName = name;
        ScriptLog.Log(DebugText + name);
        Build();
    }

    public bool IsPictureModel
    {
        get { return model != null && model.name.StartsWith(PicturePrefix, System.StringComparison.Ordinal); }
    }

    public void Build()
    {
        if (openedWithSource)
        {
            RegisterScannedCreature();
            // The scan is over: its area's veil would lie over the stage and cost a blend of
            // most of the screen each frame.
            if (sourcePanel != null && sourcePanel.scanArea != null)
                sourcePanel.scanArea.SetActive(false);
        }

        stagePrefab = (GameObject)Instantiate(stagePrefab);
        Transform stage = stagePrefab.transform;
        stage.parent = transform.parent;
        stage.localPosition = Vector3.zero;
        stage.localScale = Vector3.one;

        GameController manager = GameController.GetGameController();
        animationPicker = GameObject.Find(PickerName);
        if (manager.debugMode)
        {
            UIDropDownList picker = animationPicker.GetComponent<UIDropDownList>();
            picker.notifyTarget = gameObject;
            picker.notifyMessage = PickerMessage;
            picker.items.Clear();
            picker.items.AddRange(PickerClips);
            picker.selection = picker.items[0];
        }
        else
        {
            animationPicker.SetActive(false);
        }

        zoomSlider = GameObject.Find(SliderName);
        UISliderControl slider = zoomSlider.GetComponent<UISliderControl>();
        slider.notifyTarget = gameObject;
        slider.value = 0.5f;

        WireBackEntry();

        model = LoadModel();
        if (model != null)
        {
            Vector3 s = model.transform.localScale;
            model.transform.parent = stage;
            model.transform.localPosition = new Vector3(0f, -250f, 500f);
            model.transform.localScale = s * 1.5f;
        }
        else
        {
            model = new GameObject(PicturePrefix + creatureName);
            model.AddComponent<UISpriteWidget>();
            LayoutUtil.AttachChild(stagePrefab, model);
            LayoutUtil.SetLocalScale(model, 640f, 640f, 1f);
            ScreenHelper.GetScreenHelper().ShowCreatureImage(model, creatureName);
            Transform platform = stage.Find(PlatformName);
            if (platform != null)
                platform.gameObject.SetActive(false);
            animationPicker.SetActive(false);
            zoomSlider.SetActive(false);
        }

        model.AddComponent<ModelReaction>();
        model.GetComponent<ModelReaction>().PlayIdle();
        // The back entry stays: the page can be left while the creature is revealed.
        model.SetActive(false);

        effectPrefab = (GameObject)Instantiate(effectPrefab);
        Vector3 e = effectPrefab.transform.localScale;
        Vector3 m = model.transform.localPosition;
        effectPrefab.transform.parent = stage;
        effectPrefab.transform.localPosition = new Vector3(0f, m.y + 50f, m.z - 5f);
        effectPrefab.transform.localScale = e * 2f;
        effectPrefab.SetActive(false);

        ScreenHelper.GetScreenHelper().SendOpenMessage();
        StartCoroutine(RevealSequence());
    }

    // The scanned creature becomes a partner (owned and obtained once) with one save, unless it
    // is one already. A code that names no creature registers nothing.
    void RegisterScannedCreature()
    {
        creatureName = CodeTable.FindName(sourcePanel.codeText);
        if (string.IsNullOrEmpty(creatureName))
        {
            Debug.LogWarning(NoNameText + sourcePanel.codeText);
            return;
        }
        GameController manager = GameController.GetGameController();
        if (manager.partnerNames.Contains(creatureName))
            return;
        manager.ownedCreatures.Add(creatureName);
        manager.obtainedCreatures.Add(creatureName);
        manager.partnerNames.Add(creatureName);
        SaveData.Save();
    }

    // A creature without a model resource gives null.
    GameObject LoadModel()
    {
        try
        {
            GameObject loaded = (GameObject)Instantiate(Resources.Load(ModelPathPrefix + creatureName));
            modelBaseScale = loaded.transform.localScale;
            return loaded;
        }
        catch (System.Exception e)
        {
            ScriptLog.Log(DebugText + "no model for " + creatureName + ": " + e.Message);
            return null;
        }
    }

    IEnumerator RevealSequence()
    {
        SoundManager sound = SoundManager.GetSoundManager();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        sound.PlaySound(SoundIds.EffectId8);
        effectPrefab.SetActive(true);
        yield return new WaitForSeconds(1.5f);

        model.SetActive(true);
        ScriptLog.Log(DebugText + fadeShader);
        var savedShaders = new List<Shader>();
        bool picture = IsPictureModel;
        if (!picture)
        {
            var materials = new List<Material>();
            foreach (Renderer r in model.GetComponentsInChildren<Renderer>())
            {
                foreach (Material mat in r.materials)
                {
                    ScriptLog.Log(DebugText + r.name + " / " + mat.shader.name);
                    // The material's own shader: a name that finds nothing would leave it bare.
                    Shader found = Shader.Find(mat.shader.name);
                    savedShaders.Add(found != null ? found : mat.shader);
                    materials.Add(mat);
                }
            }
            foreach (Material mat in materials)
                mat.shader = fadeShader;
            for (int i = 0; i < 20; ++i)
            {
                foreach (Material mat in materials)
                    foreach (string property in FadeProperties)
                        mat.SetFloat(property, i * 0.05f);
                yield return new WaitForSeconds(0.1f);
            }
            for (int j = 0; j < 10; ++j)
            {
                foreach (Material mat in materials)
                    mat.SetFloat(GlowProperty, 200f + 20f * j);
                yield return new WaitForSeconds(0.1f);
            }
            ScriptLog.Log(DebugText + savedShaders.Count);
            for (int k = 0; k < materials.Count; ++k)
                materials[k].shader = savedShaders[k];
        }

        sound.PlaySound(SoundIds.EffectId6);
        yield return new WaitForSeconds(0.5f);
        effectPrefab.GetComponent<ParticleSystem>().enableEmission = false;
        yield return new WaitForSeconds(1f);

        if (!picture)
        {
            helper.PlayModelAnimation(model, ModelReaction.RoarClip);
            sound.PlaySound(SoundIds.EffectId5);
            while (helper.IsPlayingAnimation(model, ModelReaction.RoarClip))
                yield return null;
        }
        int voice;
        if (SoundIds.voiceIdsByName.TryGetValue(creatureName, out voice))
            sound.PlayVoice(voice);
        else
            sound.PlaySound(SoundIds.EffectId7);

        Transform tint = stagePrefab.transform.Find(TintChildName);
        if (tint != null)
            LayoutUtil.SetSpriteColor(tint.gameObject, Color.gray);

        helper.PlayModelAnimation(model, ModelReaction.IdleClip);
        ScriptLog.Log(DebugText + "revealed " + creatureName);
        revealed = true;
        UIMessageOnEvent tap = model.AddComponent<UIMessageOnEvent>();
        tap.messageTarget = model;
        tap.messageName = "OnTapped";
        AddTapCollider(model);
        state = CreatureViewerState.Rotating;
    }

    // A finger reaches the creature through a box round it: the picture's quad, or the bounds
    // of the model's parts in its own space.
    static void AddTapCollider(GameObject target)
    {
        if (target.collider != null)
            return;
        BoxCollider box = target.AddComponent<BoxCollider>();
        Renderer[] parts = target.GetComponentsInChildren<Renderer>();
        if (parts.Length == 0)
        {
            box.size = Vector3.one;
            return;
        }
        Transform own = target.transform;
        Bounds bounds = new Bounds(own.InverseTransformPoint(parts[0].bounds.center), Vector3.zero);
        foreach (Renderer part in parts)
        {
            Bounds b = part.bounds;
            bounds.Encapsulate(own.InverseTransformPoint(b.min));
            bounds.Encapsulate(own.InverseTransformPoint(b.max));
        }
        box.center = bounds.center;
        box.size = new Vector3(Mathf.Abs(bounds.size.x), Mathf.Abs(bounds.size.y), Mathf.Max(Mathf.Abs(bounds.size.z), 0.01f));
    }

    // The press point stays while the button is held.
    void RotateByDrag()
    {
        if (model == null || ScreenHelper.GetScreenHelper().IsPicture(model))
            return;
        if (Input.GetMouseButtonDown(0))
        {
            pressX = Input.mousePosition.x;
            pressY = Input.mousePosition.y;
        }
        if (Input.GetMouseButton(0))
        {
            dragX = Input.mousePosition.x;
            dragY = Input.mousePosition.y;
            deltaX = pressX - dragX;
            deltaY = pressY - dragY;
            model.transform.Rotate(0f, deltaX / rotateDivisor, 0f);
        }
    }

    public void OnSliderChanged(float value)
    {
        state = CreatureViewerState.Zooming;
        if (model != null && !ScreenHelper.GetScreenHelper().IsPicture(model))
            model.transform.localScale = modelBaseScale * 1.5f * (value + 0.5f);
    }

    // Setting the picker's first clip in Build sends this before the model is loaded.
    public void PlayModelAnimation(string clip)
    {
        ScriptLog.Log(DebugText + clip);
        if (model == null)
            return;
        ScreenHelper.GetScreenHelper().PlayModelAnimation(model, clip);
    }

    public void OnDebugPressed()
    {
        ScriptLog.Log(DebugText + "debug");
    }

    public void DestroyTaggedObjects()
    {
        GameObject[] found = GameObject.FindGameObjectsWithTag(ViewerTag);
        if (found == null)
            return;
        foreach (GameObject tagged in found)
        {
            tagged.SetActive(false);
            Destroy(tagged);
        }
    }

    public void OnBackClicked(GameObject sender)
    {
        if (leaving)
            return;
        leaving = true;
        // The scan's follow-up and the reveal stop here: a code read just before leaves no
        // creature built on the way out.
        StopAllCoroutines();
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        DestroyTaggedObjects();
        UISpriteWidget sprite = sender != null ? sender.GetComponentInChildren<UISpriteWidget>() : null;
        if (sprite != null)
            sprite.spriteName = sprite.spriteName + GameNames.SelectedSpriteSuffix;
        StartCoroutine(LeaveSequence());
    }

    IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        GameController manager = GameController.GetGameController();
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        if (openedWithSource)
        {
            manager.isReturning = true;
            switcher.SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
        }
        else if (manager.isNewGame)
        {
            manager.isNewGame = false;
            switcher.SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
        }
        else
        {
            switcher.SwitchScene(switcher.previousScene, OpenDetailMessage, creatureName);
        }
    }
}
