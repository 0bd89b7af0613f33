using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The first-play introduction: thirteen pages stepped with one next button. A new game gets
// its starter creature on opening and goes on to the viewer with it; a returning player goes
// back to the help menu.
public class IntroScreen : MonoBehaviour
{
    public const string NextMessage = "OnNext";
    public const string NextText = "IntroScreen: next";
    public const string TabletDeviceSprite = "intro_tablet";
    public const string TabletPictureSprite = "intro_main_tablet";
    public const string PhonePictureSprite = "intro_main_phone";
    public const string PageFourSprite = "intro_main_4";
    public const string PageFiveSprite = "intro_second_5";
    public const string PageSixSprite = "intro_second_6";
    public const string PageTwelveSprite = "intro_second_12";
    public const string ViewerMessage = "OpenCreature";
    public const string HelpScene = "Help";

    public GameObject deviceSprite;
    public GameObject mainPicture;
    public GameObject firstHint;
    public GameObject markerA;
    public GameObject markerB;
    public GameObject spinPicture;
    public List<GameObject> cycleItems = new List<GameObject>();
    public GameObject pageFourObject;
    public GameObject pageNineObject;
    public GameObject choiceGroup;
    public GameObject chosenChild;
    public GameObject revealCover;
    public GameObject revealObject;
    public GameObject secondPicture;
    public GameObject secondHint;
    public List<GameObject> highlightsA = new List<GameObject>();
    public List<GameObject> highlightsB = new List<GameObject>();
    public GameObject gauge;
    public GameObject nextButton;
    public string starterName;
    public bool busy;
    public int step;

    public static string StarterName { get { return CreaturePicker.NameAt(0); } }

    public void Open()
    {
        GameController manager = GameController.GetGameController();
        if (manager.isNewGame)
            GiveStarter(manager);
        if (ScreenMetrics.IsTablet())
        {
            UISpriteWidget device = deviceSprite.GetComponent<UISpriteWidget>();
            device.spriteName = TabletDeviceSprite;
            device.SnapToPixels();
        }
        GameObject[] hidden = { markerA, markerB, spinPicture, pageFourObject, gauge, pageNineObject,
            revealCover, choiceGroup, revealObject, secondPicture.transform.parent.gameObject };
        foreach (GameObject go in hidden)
            go.SetActive(false);
        HideAll(cycleItems);
        HideAll(highlightsA);
        HideAll(highlightsB);
        UIMessageOnEvent click = nextButton.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = NextMessage;
        busy = true;
        nextButton.SetActive(false);
        ScreenHelper.GetScreenHelper().SendOpenMessage();
        StartCoroutine(ShowNextButtonLater());
    }

    // The starter takes the member slot of its kind, is owned, obtained and a partner, and is
    // saved before any page shows.
    void GiveStarter(GameController manager)
    {
        starterName = StarterName;
        MokritData record = DataTableLoader.FindMokritData(starterName);
        manager.party.SetSlotByName(record.kind, starterName);
        manager.ownedCreatures.Add(starterName);
        manager.obtainedCreatures.Add(starterName);
        manager.partnerNames.Add(starterName);
        SaveData.Save();
    }

    public void OnNext()
    {
        ScriptLog.Log(NextText);
        if (busy)
            return;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        step += 1;
        switch (step)
        {
            case 1: StartCoroutine(PageOne()); break;
            case 2: StartCoroutine(PageTwo()); break;
            case 3: StartCoroutine(PageThree()); break;
            case 4: StartCoroutine(PageFour()); break;
            case 5: StartCoroutine(PageFive()); break;
            case 6: StartCoroutine(PageSix()); break;
            case 7:
            case 8:
            case 9: StartCoroutine(GaugePage()); break;
            case 10: StartCoroutine(PageTen()); break;
            case 11: StartCoroutine(PageEleven()); break;
            case 12: StartCoroutine(PageTwelve()); break;
            case 13: Finish(); break;
        }
    }

    void Finish()
    {
        GameController manager = GameController.GetGameController();
        if (manager.isNewGame)
        {
            SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.ViewerScene, ViewerMessage, starterName);
            return;
        }
        manager.isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(HelpScene, RoadNames.OpenDefault, "");
    }

    IEnumerator ShowNextButtonLater()
    {
        yield return new WaitForSeconds(1.5f);
        busy = false;
        nextButton.SetActive(true);
    }

    IEnumerator RevealNextButton()
    {
        yield return new WaitForSeconds(0.5f);
        busy = false;
        nextButton.SetActive(true);
    }

    void BeginPage()
    {
        busy = true;
        nextButton.SetActive(false);
    }

    static void HideAll(List<GameObject> items)
    {
        foreach (GameObject item in items)
            item.SetActive(false);
    }

    static void ShowOnly(List<GameObject> items, int index)
    {
        for (int i = 0; i < items.Count; ++i)
            items[i].SetActive(i == index);
    }

    static UISpriteWidget SpriteOf(GameObject go)
    {
        return go.GetComponent<UISpriteWidget>();
    }

    // A tween that lands exactly on black is still enabled and would sample black once more
    // over the colour set next; once black is reached it has nothing left to do.
    static IEnumerator WaitForBlack(GameObject go)
    {
        UISpriteWidget sprite = SpriteOf(go);
        while (sprite.color != Color.black)
            yield return new WaitForSeconds(0f);
        UITweener tween = go.GetComponent<UITweener>();
        if (tween != null)
            tween.enabled = false;
    }

    static void PlayFromStart(GameObject go)
    {
        UITweener tween = go.GetComponent<UITweener>();
        tween.Reset();
        tween.Play(true);
    }

    // The tablet layout shrinks a page part and lifts it a little.
    static void FitForTablet(GameObject part)
    {
        part.transform.localScale = new Vector3(0.55f, 0.55f, 1f);
        LayoutUtil.MoveY(part, -12f, true);
    }

    IEnumerator PageOne()
    {
        BeginPage();
        firstHint.SetActive(false);
        mainPicture.GetComponent<UITweener>().Play(true);
        yield return StartCoroutine(WaitForBlack(mainPicture));
        bool tablet = ScreenMetrics.IsTablet();
        SpriteOf(mainPicture).spriteName = tablet ? TabletPictureSprite : PhonePictureSprite;
        SpriteOf(mainPicture).color = Color.white;
        markerA.SetActive(true);
        if (tablet)
            LayoutUtil.SetLocalPosition(markerA, -282f, -306f, 0f);
        yield return EndPage();
    }

    IEnumerator PageTwo()
    {
        BeginPage();
        spinPicture.SetActive(true);
        if (ScreenMetrics.IsTablet())
            FitForTablet(spinPicture.transform.parent.gameObject);
        UIRotationTween spin = spinPicture.GetComponent<UIRotationTween>();
        while (spin.enabled)
            yield return new WaitForSeconds(0f);
        yield return new WaitForSeconds(0.5f);
        SpriteOf(spinPicture).color = new Color(0.5f, 0.5f, 0.5f, 1f);
        markerB.SetActive(true);
        if (ScreenMetrics.IsTablet())
            LayoutUtil.SetLocalPosition(markerB, -178f, -265f, 0f);
        yield return EndPage();
    }

    IEnumerator PageThree()
    {
        BeginPage();
        if (ScreenMetrics.IsTablet() && cycleItems.Count > 0)
            FitForTablet(cycleItems[0].transform.parent.gameObject);
        StartCoroutine(HighlightStep());
        yield return new WaitForSeconds(2f);
        yield return EndPage();
    }

    IEnumerator PageFour()
    {
        BeginPage();
        HideAll(cycleItems);
        SpriteOf(spinPicture).color = Color.white;
        markerB.SetActive(false);
        SpriteOf(mainPicture).spriteName = PageFourSprite;
        pageFourObject.SetActive(true);
        UIRotationTween spin = spinPicture.GetComponent<UIRotationTween>();
        spin.Reset();
        spin.durationSeconds = 1f;
        spin.startValue = Vector3.zero;
        spin.endValue = new Vector3(0f, 0f, -90f);
        spin.Play(true);
        while (spin.enabled)
        {
            LayoutUtil.MoveX(spinPicture, 20f, true);
            LayoutUtil.MoveY(spinPicture, -20f, true);
            yield return null;
        }
        spinPicture.SetActive(false);
        markerA.SetActive(false);
        yield return EndPage();
    }

    IEnumerator PageFive()
    {
        BeginPage();
        PlayFromStart(mainPicture);
        yield return StartCoroutine(WaitForBlack(mainPicture));
        mainPicture.transform.parent.gameObject.SetActive(false);
        secondPicture.transform.parent.gameObject.SetActive(true);
        SpriteOf(secondPicture).spriteName = PageFiveSprite;
        yield return EndPage();
    }

    IEnumerator PageSix()
    {
        BeginPage();
        secondHint.SetActive(false);
        PlayFromStart(secondPicture);
        yield return StartCoroutine(WaitForBlack(secondPicture));
        SpriteOf(secondPicture).spriteName = PageSixSprite;
        SpriteOf(secondPicture).color = Color.white;
        gauge.SetActive(true);
        StartCoroutine(HighlightStep());
        yield return EndPage();
    }

    // Pages 7, 8 and 9: the gauge narrows by 50 on each.
    IEnumerator GaugePage()
    {
        BeginPage();
        HideAll(highlightsA);
        StartCoroutine(MarkStep());
        yield return new WaitForSeconds(0.5f);
        HideAll(highlightsB);
        Vector3 s = gauge.transform.localScale;
        gauge.transform.localScale = new Vector3(s.x - 50f, s.y, s.z);
        if (step == 9)
            pageNineObject.SetActive(true);
        else
            StartCoroutine(HighlightStep());
        yield return EndPage();
    }

    IEnumerator PageTen()
    {
        BeginPage();
        pageNineObject.SetActive(false);
        StartCoroutine(HighlightStep());
        yield return EndPage();
    }

    IEnumerator PageEleven()
    {
        BeginPage();
        StartCoroutine(MarkStep());
        yield return new WaitForSeconds(1f);
        HideAll(highlightsA);
        HideAll(highlightsB);
        choiceGroup.SetActive(true);
        yield return new WaitForSeconds(1.5f);
        yield return EndPage();
    }

    IEnumerator PageTwelve()
    {
        BeginPage();
        foreach (Transform child in choiceGroup.transform)
        {
            // The chosen card stays in its own colours (a black tint left a bare square).
            if (child.gameObject.name == chosenChild.name)
                SpriteOf(chosenChild).color = Color.white;
            else
                child.gameObject.SetActive(false);
        }
        revealCover.SetActive(true);
        yield return new WaitForSeconds(1f);
        SpriteOf(secondPicture).spriteName = PageTwelveSprite;
        gauge.SetActive(false);
        revealObject.SetActive(true);
        revealCover.SetActive(false);
        yield return EndPage();
    }

    // The end of every page: the next button comes back after a short pause.
    object EndPage()
    {
        StartCoroutine(RevealNextButton());
        return null;
    }

    public IEnumerator HighlightStep()
    {
        int at = step;
        if (at == 3)
        {
            if (cycleItems.Count == 0)
                yield break;
            while (step == 3)
            {
                for (int i = 0; i < cycleItems.Count; ++i)
                {
                    ShowOnly(cycleItems, i);
                    if (i < cycleItems.Count - 1)
                    {
                        yield return new WaitForSeconds(0.5f);
                        continue;
                    }
                    yield return new WaitForSeconds(0.6f);
                    cycleItems[i].SetActive(false);
                    yield return new WaitForSeconds(0.5f);
                    yield return new WaitForSeconds(0.5f);
                }
            }
            yield break;
        }
        int index = at == 6 ? 0 : at == 7 ? 1 : at == 8 ? 2 : at == 10 ? 3 : -1;
        if (index >= 0)
            ShowOnly(highlightsA, index);
    }

    public IEnumerator MarkStep()
    {
        int index = step == 7 ? 0 : step == 8 ? 1 : step == 9 ? 2 : step == 11 ? 3 : -1;
        if (index >= 0)
            ShowOnly(highlightsB, index);
        yield break;
    }
}
