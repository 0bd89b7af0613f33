using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// One help topic: caption, body and picture on a clipping panel. The dial runs over a scroll
// stop for every full 120 units of text, then the back entry.
public class HelpPageScreen : MonoBehaviour
{
    public const float StopHeight = 120f;
    public const float StopOffset = 8f;
    public const string HeightText = "HelpPageScreen: text height ";
    public const string NoPictureText = "HelpPageScreen: no help picture ";

    public HelpPageData page;
    public GameObject titleLabel;
    public GameObject bodyLabel;
    public GameObject scrollPanel;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject confirmButton;
    public bool built;
    public bool busy;
    public float textHeight;
    public HelpPageState state;

    public void Open(string topicKey)
    {
        state = HelpPageState.Opening;
        page = DataTableLoader.FindHelpPage(topicKey);
        titleLabel.GetComponent<UILabelWidget>().text = page.title;
        scrollPanel = GameObject.Find(PageNames.ScrollPanel);
        LayoutUtil.FitClipPanel(scrollPanel);
        string body = page.body.Replace(PageNames.LineMarker, PageNames.LineReplacement)
            .Replace(PageNames.NameMarker, PageNames.NameReplacement);
        page.body = body;
        UILabelWidget label = bodyLabel.GetComponent<UILabelWidget>();
        label.text = body;
        textHeight = label.quadScale.y * bodyLabel.transform.localScale.y;
        ScriptLog.Log(HeightText + textHeight);
        string path = PageNames.PicturePrefix + page.pictureId.ToString(CultureInfo.InvariantCulture);
        Object picture = Resources.Load(path);
        if (picture == null)
        {
            // The page stays in Opening, as with any other missing part.
            Debug.LogError(NoPictureText + path);
            return;
        }
        LayoutUtil.AttachChild(bodyLabel.transform.parent.gameObject, (GameObject)Instantiate(picture));
        if (!built)
        {
            cursorEntries.Clear();
            int stops = (int)(textHeight / StopHeight);
            for (int i = 0; i < stops; ++i)
                cursorEntries.Add(scrollPanel);
            GameObject back = GameObject.Find(RoadNames.BackEntry);
            UIMessageOnEvent click = back.GetComponent<UIMessageOnEvent>();
            click.messageTarget = gameObject;
            click.messageName = "OnBackClicked";
            cursorEntries.Add(back);
            built = true;
        }
        MenuDial.dragging = false;
        MenuDial.itemCount = cursorEntries.Count;
        MenuDial.cursorIndex = 0;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        confirm.messageTarget = gameObject;
        confirm.messageName = "";
        LayoutUtil.HighlightItem(cursorEntries, 0);
        state = HelpPageState.Ready;
        MenuDial.lastCursorIndex = -1;
    }

    void Update()
    {
        if (state != HelpPageState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int c = MenuDial.cursorIndex;
        if (c < 0 || c >= cursorEntries.Count)
            return;
        LayoutUtil.HighlightItem(cursorEntries, c);
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        SpringPosition spring = scrollPanel.GetComponent<SpringPosition>();
        if (c == cursorEntries.Count - 1)
        {
            confirm.messageName = "OnBackClicked";
            spring.enabled = true;
            spring.targetPosition = Vector3.zero;
        }
        else
        {
            GameObject entry = cursorEntries[c];
            MotionTween.Stop(entry);
            entry.transform.localScale = Vector3.one;
            confirm.messageName = "";
            spring.enabled = true;
            spring.targetPosition = new Vector3(0f, StopHeight * c - StopOffset, 0f);
        }
    }

    public void OnBackClicked()
    {
        if (busy)
            return;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        busy = true;
        MenuDial.cursorIndex = cursorEntries.Count - 1;
        StartCoroutine(LeaveSequence());
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(PageNames.HelpScene, RoadNames.OpenDefault, "");
    }
}
