using KestoEngine;

// Shows one of two panels, replaying the shown one's tween; the second shows at start.
public class TwoPanelSwitch : MonoBehaviour
{
    public const string FirstText = "TwoPanelSwitch: first";
    public const string SecondText = "TwoPanelSwitch: second";

    public GameObject firstPanel;
    public GameObject secondPanel;

    void Start()
    {
        HideBoth();
        ShowSecond();
    }

    public void ShowSecond()
    {
        ScriptLog.Log(SecondText);
        firstPanel.SetActive(false);
        secondPanel.SetActive(true);
        UITweener tween = secondPanel.GetComponent<UITweener>();
        tween.Reset();
        tween.Play(true);
    }

    public void ShowFirst()
    {
        ScriptLog.Log(FirstText);
        firstPanel.SetActive(true);
        secondPanel.SetActive(false);
        UITweener tween = firstPanel.GetComponent<UITweener>();
        tween.Reset();
        tween.Play(true);
    }

    public void HideBoth()
    {
        firstPanel.SetActive(false);
        secondPanel.SetActive(false);
    }
}
