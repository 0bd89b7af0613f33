using System.Collections;
using KestoEngine;

public enum LogoState
{
    FadeInFirst = 0,
    HoldFirst = 1,
    FadeOutFirst = 2,
    Waiting = 3,
    HoldSecond = 4,
    FadeOutSecond = 5,
    Done = 6,
}

// The start-up logos: the first fades in over 20 frames and holds for 4 s (less on a skip
// message), then the overlay fades and the game goes on to first play or the home menu.
public class LogoScreen : MonoBehaviour
{
    public const string SkipMessage = "EndHold";
    public const float HoldSeconds = 4f;
    public const int FadeSteps = 20;

    static readonly Color Clear = new Color(0f, 0f, 0f, 0f);
    static readonly Color White = new Color(1f, 1f, 1f, 1f);
    static readonly Color Black = new Color(0f, 0f, 0f, 1f);

    public GameObject[] logoPrefabs;
    public GameObject[] logos;
    public LogoState state = LogoState.FadeInFirst;
    public float holdTime;
    public Color stepColor;
    public Color currentColor;
    public Color targetColor;

    void Start()
    {
        SetUpLogos();
        SetUpFade();
    }

    public void SetUpLogos()
    {
        logos = new GameObject[logoPrefabs.Length];
        for (int i = 0; i < logoPrefabs.Length; ++i)
        {
            GameObject clone = (GameObject)Instantiate(logoPrefabs[i]);
            logos[i] = clone;
            clone.name = logoPrefabs[i].name;
            Vector3 p = clone.transform.position;
            Vector3 s = clone.transform.localScale;
            clone.transform.parent = transform;
            clone.transform.localPosition = p;
            clone.transform.localScale = s;
        }
        logos[0].GetComponent<UISpriteWidget>().color = new Color(1f, 1f, 1f, 0f);
        logos[1].GetComponent<UISpriteWidget>().color = new Color(1f, 1f, 1f, 0f);
    }

    public void SetUpFade()
    {
        FadeToward(Clear, White);
    }

    void FadeToward(Color from, Color to)
    {
        targetColor = to;
        currentColor = from;
        stepColor = (targetColor - currentColor) / FadeSteps;
    }

    public float FadeStep(int logo)
    {
        currentColor = currentColor + stepColor;
        float a = currentColor.a;
        if (a >= 1f)
            a = 1f;
        else if (a <= 0f)
            a = 0f;
        currentColor.a = a;
        if (logo == 0)
        {
            logos[0].GetComponent<UISpriteWidget>().color = new Color(1f, 1f, 1f, a);
            UITweener tween = logos[0].GetComponent<UITweener>();
            tween.finishReceiver = gameObject;
            tween.finishMessage = SkipMessage;
        }
        else if (logo == 1)
        {
            logos[1].GetComponent<UISpriteWidget>().color = new Color(1f, 1f, 1f, a);
        }
        return a;
    }

    void Update()
    {
        switch (state)
        {
            case LogoState.FadeInFirst:
                if (FadeStep(0) >= 1f)
                    state = LogoState.HoldFirst;
                break;
            case LogoState.HoldFirst:
                holdTime += Time.deltaTime;
                if (holdTime > HoldSeconds)
                {
                    FadeToward(White, Clear);
                    StartExit();
                    state = LogoState.Done;
                }
                break;
            case LogoState.FadeOutFirst:
                if (FadeStep(0) <= 0f)
                {
                    FadeToward(Clear, White);
                    holdTime = 0f;
                    state = LogoState.Waiting;
                }
                break;
            case LogoState.HoldSecond:
                holdTime += Time.deltaTime;
                if (holdTime > HoldSeconds)
                {
                    FadeToward(Black, Clear);
                    state = LogoState.FadeOutSecond;
                }
                break;
            case LogoState.FadeOutSecond:
                if (FadeStep(1) <= 0f)
                {
                    Camera.main.backgroundColor = Black;
                    FadeToward(Clear, Black);
                    holdTime = 0f;
                    logos[1].GetComponent<UISpriteWidget>().enabled = false;
                    StartExit();
                    state = LogoState.Done;
                }
                break;
        }
    }

    public void EndHold()
    {
        holdTime = HoldSeconds;
    }

    public void FinishHold()
    {
        holdTime = HoldSeconds;
    }

    public void StartExit()
    {
        StartCoroutine(ExitSequence());
    }

    public IEnumerator ExitSequence()
    {
        ScreenHelper.GetScreenHelper().SendFadeMessage();
        yield return new WaitForSeconds(1.5f);
        string scene = GameController.GetGameController().isNewGame ? RoadNames.FirstPlayScene : RoadNames.HomeScene;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(scene, RoadNames.OpenDefault, "");
        // The logo stays up to the switch and never shows behind a later page.
        gameObject.SetActive(false);
    }
}
