using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The battle's fusion panel: the fusions a creature takes part in, one row each (rows that the
// party cannot make are grey and inert), and the reveal of the chosen one: the ingredient cards
// slide in, two swipes fill two gauges, then the result card is shown enlarged with its voice
// and detail. A creature in no fusion shows its obtain note as the only row (solo mode).
public class FusionListPanel : MonoBehaviour
{
    public const string BackgroundChildName = "Background";
    public const string ListBackgroundSprite = "panel_list";
    public const string SoloBackgroundSprite = "panel_solo";
    public const string DisplayNameFrom = "_";
    public const string DisplayNameTo = " ";
    public const string NumberLabelName = "Number";
    public const string IconHolderName = "Icons";
    public const string RowMessage = "OnRowChosen";
    public const string CloseMessage = "Close";
    // Sent to the cover behind the panel: when the list opens, when the reveal starts.
    public const string OpenedMessage = "FadeToBlack";
    public const string RevealMessage = "ZoomInBlack";
    public const string DetailPrefix = "FusionDetails/";
    public const string DetailSuffix = "_detail";
    public const string LowDetailName = "mk0031";
    public const string FillEventName = "Fill";
    public const string RowChosenText = "FusionListPanel: row chosen";
    public const string SwipeText = "FusionListPanel: swipe ";
    public const string FillText = "FusionListPanel: filling from ";
    public const string RevealEndText = "FusionListPanel: reveal ended";
    public const string ClosedText = "FusionListPanel: closed";
    public const float SwipeDistance = 80f;

    public GameObject detailPanel;
    public GameObject leftGauge;
    public GameObject rightGauge;
    public GameObject listRoot;
    public GameObject cardArea;
    public GameObject cardPrefab;
    public GameObject listPrefab;
    public GameObject rowPrefab;
    public GameObject overlayPrefab;
    public GameObject iconPrefab;
    public GameObject listInstance;
    public GameObject listContent;
    public GameObject overlay;
    public GameObject flashObject;
    public GameObject dimmer;
    public GameObject effectObject;
    public GameObject messageTarget;
    public GameObject resultDetail;
    public string selectedName;
    public List<VashFusionData> fusions = new List<VashFusionData>();
    public List<GameObject> cards = new List<GameObject>();
    public VashFusionData selectedFusion;
    public ObtainNoteData soloRecord;
    public GameObject closeButton;
    public bool isOpen;
    public bool soloMode;
    public bool bothGaugesFull;
    public bool leftSwipeDone;
    public bool rightSwipeDone;
    public bool closedByUser;
    public float pressX;
    public float pressY;

    GameObject Background()
    {
        return listRoot.transform.Find(BackgroundChildName).gameObject;
    }

    static GameObject AddUnder(GameObject prefab, GameObject parent)
    {
        GameObject clone = (GameObject)Object.Instantiate(prefab);
        LayoutUtil.AttachChild(parent, clone);
        return clone;
    }

    static void SetLabel(GameObject target, string text)
    {
        target.GetComponent<UILabelWidget>().text = text;
    }

    // A row's name label: the first label among the row and those below it.
    static void SetNameLabel(GameObject row, string text)
    {
        row.GetComponentInChildren<UILabelWidget>().text = text;
    }

    public void Build(string creatureName)
    {
        isOpen = true;
        soloMode = false;
        closedByUser = false;
        effectObject.GetComponent<FusionEffect>().Prepare();
        effectObject.SetActive(false);
        listRoot.SetActive(true);
        GameObject background = Background();
        background.GetComponent<UISpriteWidget>().spriteName = ListBackgroundSprite;
        UITools.SafeDestroy(listInstance);
        UITools.SafeDestroy(overlay);
        cards.Clear();
        listInstance = AddUnder(listPrefab, listRoot);
        listContent = listInstance.transform.GetChild(0).gameObject;
        List<GameObject> samples = new List<GameObject>();
        foreach (Transform child in listContent.transform)
            samples.Add(child.gameObject);
        foreach (GameObject sample in samples)
            UITools.SafeDestroy(sample);

        GameController manager = GameController.GetGameController();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        fusions = manager.FindFusionsUsing(creatureName);
        if (fusions.Count > 0)
        {
            MokritData own = DataTableLoader.FindMokritData(creatureName);
            foreach (VashFusionData f in fusions)
            {
                GameObject row = AddUnder(rowPrefab, listContent);
                row.name = f.id;
                MokritData result = DataTableLoader.FindMokritData(f.id);
                result.displayName = result.displayName.Replace(DisplayNameFrom, DisplayNameTo);
                SetNameLabel(row, result.displayName);
                SetLabel(row.transform.Find(NumberLabelName).gameObject, f.number.ToString());
                GameObject holder = row.transform.Find(IconHolderName).gameObject;
                GameObject icon = AddUnder(iconPrefab, holder);
                helper.ShowCreatureIconSmall(icon, own.id, own.kind);
                for (int j = 0; j < f.partIds.Count; ++j)
                {
                    MokritData part = DataTableLoader.FindMokritData(f.partIds[j]);
                    icon = AddUnder(iconPrefab, holder);
                    LayoutUtil.MoveX(icon, (j + 1) * icon.transform.localScale.x, true);
                    helper.ShowCreatureIconSmall(icon, part.id, part.kind);
                }
                UIMessageOnEvent click = row.GetComponent<UIMessageOnEvent>();
                if (manager.CanFuse(f))
                {
                    click.messageTarget = gameObject;
                }
                else
                {
                    click.messageTarget = null;
                    click.messageName = "";
                    foreach (UISpriteWidget sprite in row.GetComponentsInChildren<UISpriteWidget>())
                        sprite.color = Color.gray;
                    foreach (UILabelWidget label in row.GetComponentsInChildren<UILabelWidget>())
                    {
                        label.effectTint = Color.black;
                        label.color = Color.gray;
                    }
                }
            }
            Vector3 scale = background.transform.localScale;
            LayoutUtil.SetLocalScale(background, scale.x, 800f, scale.z);
        }
        else
        {
            soloMode = true;
            background.GetComponent<UISpriteWidget>().spriteName = SoloBackgroundSprite;
            Vector3 scale = background.transform.localScale;
            LayoutUtil.SetLocalScale(background, scale.x, 500f, scale.z);
            listInstance.GetComponent<UIScrollArea>().enabled = false;
            GameObject row = AddUnder(rowPrefab, listContent);
            soloRecord = DataTableLoader.FindObtainNote(creatureName);
            SetLabel(row.transform.Find(NumberLabelName).gameObject, soloRecord.number.ToString());
            row.name = soloRecord.id;
            SetNameLabel(row, soloRecord.note);
            row.GetComponent<UIMessageOnEvent>().messageTarget = gameObject;
        }
        UIMessageOnEvent close = closeButton.GetComponent<UIMessageOnEvent>();
        close.messageTarget = gameObject;
        close.messageName = CloseMessage;
        listContent.GetComponent<UIGridLayout>().Reposition();
        GameObject parent = transform.parent.gameObject;
        overlay = AddUnder(overlayPrefab, parent);
        overlay.SetActive(false);
        flashObject = AddUnder(flashObject, parent);
        flashObject.SetActive(false);
        dimmer.SetActive(false);
        if (messageTarget != null)
            messageTarget.SendMessage(OpenedMessage);
    }

    public void OnRowChosen(GameObject row)
    {
        ScriptLog.Log(RowChosenText);
        bothGaugesFull = false;
        leftSwipeDone = false;
        rightSwipeDone = false;
        listRoot.SetActive(false);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        GameController.GetGameController().obtainedCreatures.Add(row.name);
        resultDetail = Resources.Load(DetailPrefix + row.name + DetailSuffix) as GameObject;
        if (resultDetail != null)
        {
            resultDetail = AddUnder(resultDetail, cardArea);
            resultDetail.transform.localPosition = new Vector3(0f, row.name == LowDetailName ? -228f : -100f, -1f);
            resultDetail.SetActive(false);
        }
        ScriptLog.Log(resultDetail);
        selectedName = row.name;
        if (!soloMode)
        {
            selectedFusion = DataTableLoader.FindVashFusionData(row.name);
            ShowFusion();
        }
        else
        {
            ShowSingle();
        }
    }

    GameObject AddCard(string name)
    {
        GameObject card = (GameObject)Object.Instantiate(cardPrefab);
        ScreenHelper.GetScreenHelper().ShowCreatureImage(card, name);
        LayoutUtil.AttachChild(cardArea, card);
        cards.Add(card);
        return card;
    }

    public void ShowFusion()
    {
        foreach (string part in selectedFusion.partIds)
            AddCard(part);
        AddCard(selectedFusion.id);
        GameController.GetGameController().carriedSelection = selectedFusion.number;
        StartCoroutine(PlayReveal());
    }

    public void ShowSingle()
    {
        AddCard(soloRecord.id);
        GameController.GetGameController().carriedSelection = soloRecord.number;
        StartCoroutine(PlayReveal());
    }

    public IEnumerator PlayReveal()
    {
        SoundManager sound = SoundManager.GetSoundManager();
        if (messageTarget != null)
            messageTarget.SendMessage(RevealMessage);
        yield return new WaitForSeconds(0.5f);
        effectObject.SetActive(true);
        FusionEffect effect = effectObject.GetComponent<FusionEffect>();
        if (!soloMode)
        {
            StartCoroutine(effect.PlaySequence());
            sound.PlaySound(SoundIds.EffectId4);
        }
        else
        {
            effect.finished = true;
        }
        yield return new WaitForSeconds(1.0f);
        for (int i = 0; i < cards.Count; ++i)
        {
            GameObject card = cards[i];
            if (i != cards.Count - 1)
            {
                card.SetActive(true);
                UIPositionTween t = card.AddComponent<UIPositionTween>();
                t.durationSeconds = 0.1f;
                Vector3 place = card.transform.localPosition;
                float shift = i % 2 == 0 ? -ScreenMetrics.layoutWidth : ScreenMetrics.layoutWidth;
                t.endValue = place;
                t.startValue = new Vector3(place.x + shift, place.y, place.z);
                sound.PlaySound(SoundIds.EffectId14);
                yield return new WaitForSeconds(0.55f);
                Object.Destroy(t);
                card.SetActive(false);
                continue;
            }
            if (!soloMode)
            {
                flashObject.SetActive(true);
                yield return new WaitForSeconds(0.1f);
                StartCoroutine(OpenDetail());
                while (!bothGaugesFull)
                    yield return null;
                dimmer.SetActive(false);
                sound.PlayVoice(SoundIds.VoiceId0);
                yield return new WaitForSeconds(1.5f);
            }
            detailPanel.SetActive(false);
            flashObject.SetActive(false);
            effect.finished = true;
            overlay.SetActive(true);
            sound.PlaySound(SoundIds.EffectId16);
            yield return new WaitForSeconds(1.5f);
            card.SetActive(true);
            Vector3 s = card.transform.localScale;
            UIScaleTween grow = card.AddComponent<UIScaleTween>();
            grow.durationSeconds = 0.2f;
            grow.shape = (UITweener.TweenShape)5;
            grow.startValue = s;
            grow.endValue = new Vector3(1.5f * s.x, 1.5f * s.y, s.z);
            sound.PlaySound(SoundIds.EffectId7);
            yield return new WaitForSeconds(0.5f);
            int voice;
            if (SoundIds.voiceIdsByName.TryGetValue(selectedName, out voice))
                sound.PlayVoice(voice);
            if (resultDetail != null)
            {
                resultDetail.SetActive(true);
                yield return new WaitForSeconds(2f);
                Object.Destroy(resultDetail);
            }
            else
            {
                yield return new WaitForSeconds(2f);
            }
            Object.Destroy(grow);
            card.transform.localScale = s;
            card.SetActive(false);
        }
        flashObject.SetActive(false);
        overlay.SetActive(false);
        effectObject.SetActive(false);
        ScriptLog.Log(RevealEndText);
        isOpen = false;
    }

    public IEnumerator OpenDetail()
    {
        ResetGauge(leftGauge);
        ResetGauge(rightGauge);
        dimmer.SetActive(true);
        detailPanel.SetActive(true);
        detailPanel.transform.localPosition = Vector3.zero;
        foreach (UITweener tween in detailPanel.GetComponentsInChildren<UITweener>())
        {
            tween.Reset();
            tween.Play(true);
        }
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId9);
        yield return new WaitForSeconds(0f);
    }

    public void ResetGauge(GameObject gauge)
    {
        gauge.GetComponent<UISpriteWidget>().fillAmount = 0f;
    }

    public void OnSwipeStart()
    {
        Vector3 pointer = Input.mousePosition;
        pressX = pointer.x;
        pressY = pointer.y;
    }

    public void OnSwipeEnd()
    {
        Vector3 pointer = Input.mousePosition;
        float dx = pressX - pointer.x;
        float dy = pressY - pointer.y;
        ScriptLog.Log(SwipeText + dx);
        if (!leftSwipeDone && dx > SwipeDistance && dy > 0f)
        {
            leftSwipeDone = true;
            StartCoroutine(FillGauge(leftGauge));
        }
        else if (!rightSwipeDone && dx < -SwipeDistance && dy > 0f)
        {
            rightSwipeDone = true;
            StartCoroutine(FillGauge(rightGauge));
        }
    }

    public IEnumerator FillGauge(GameObject gauge)
    {
        UISpriteWidget sprite = gauge.GetComponent<UISpriteWidget>();
        ScriptLog.Log(FillText + sprite.fillAmount);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId3);
        while (sprite.fillAmount < 1f)
        {
            sprite.fillAmount += 0.1f;
            yield return new WaitForSeconds(0.01f);
        }
        detailPanel.transform.localPosition = Vector3.zero;
        MotionTweenEvent.FindEvent(detailPanel, FillEventName).PlayEvent();
        if (leftSwipeDone && rightSwipeDone)
            bothGaugesFull = true;
    }

    public void Close()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        ScriptLog.Log(ClosedText);
        isOpen = false;
        closedByUser = true;
    }
}
