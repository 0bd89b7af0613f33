using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The fusions one creature takes part in, one row each with the result, its number and the
// creatures needed (this one first); the rows are only read, the last entry is back.
public class FusionListScreen : MonoBehaviour
{
    // Where the cursor row comes to rest, in the list parent's coordinates.
    public const float RestHeight = 200f;

    public GameObject listPrefab;
    public GameObject listObject;
    public GameObject contentRoot;
    public GameObject messageLabel;
    public GameObject rowPrefab;
    public GameObject iconPrefab;
    public List<GameObject> entries = new List<GameObject>();
    public GameObject backEntry;
    public GameObject confirmButton;
    public bool hasFusions;
    public bool leaving;

    void Start()
    {
    }

    public void Open(string name)
    {
        listObject = (GameObject)Instantiate(listPrefab);
        LayoutUtil.AttachChild(transform.parent.gameObject, listObject);
        contentRoot = listObject.transform.GetChild(0).gameObject;
        LayoutUtil.FitClipPanel(listObject);
        List<VashFusionData> fusions = GameController.GetGameController().FindFusionsUsing(name);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        if (fusions.Count > 0)
        {
            hasFusions = true;
            foreach (VashFusionData f in fusions)
            {
                GameObject row = (GameObject)Instantiate(rowPrefab);
                LayoutUtil.AttachChild(contentRoot, row);
                row.name = f.id;
                MokritData result = DataTableLoader.FindMokritData(f.id);
                row.GetComponentInChildren<UILabelWidget>().text = PartyEntries.DisplayText(result);
                NumberLabel(row).text = f.number.ToString(CultureInfo.InvariantCulture);
                GameObject line = row.transform.FindChild(PartyNames.IconLineChild).gameObject;
                GameObject own = Icon(line);
                MokritData self = DataTableLoader.FindMokritData(name);
                helper.ShowCreatureIconSmall(own, self.id, self.kind);
                for (int i = 0; i < f.partIds.Count; ++i)
                {
                    GameObject icon = Icon(line);
                    LayoutUtil.MoveX(icon, (i + 1) * icon.transform.localScale.x, true);
                    MokritData part = DataTableLoader.FindMokritData(f.partIds[i]);
                    helper.ShowCreatureIconSmall(icon, part.id, part.kind);
                }
                Finish(row);
            }
        }
        else
        {
            PartyEntries.SetText(messageLabel, PartyNames.NoFusionMessage);
            GameObject row = (GameObject)Instantiate(rowPrefab);
            LayoutUtil.AttachChild(contentRoot, row);
            listObject.GetComponent<UIScrollArea>().enabled = false;
            ObtainNoteData note = DataTableLoader.FindObtainNote(name);
            NumberLabel(row).text = note.number.ToString(CultureInfo.InvariantCulture);
            row.name = note.id;
            row.GetComponentInChildren<UILabelWidget>().text = note.note;
            Finish(row);
        }
        PartyEntries.SetClick(backEntry, gameObject, "OnBackClicked");
        entries.Add(backEntry);
        MenuDial.dragging = false;
        MenuDial.cursorIndex = 0;
        MenuDial.itemCount = entries.Count;
        confirmButton.GetComponent<UIMessageOnEvent>().messageTarget = gameObject;
        LayoutUtil.ClearHighlights(entries);
        MenuDial.lastCursorIndex = MenuDial.cursorIndex - 1;
    }

    static UILabelWidget NumberLabel(GameObject row)
    {
        return row.transform.FindChild(PartyNames.NumberLabelChild).GetComponent<UILabelWidget>();
    }

    GameObject Icon(GameObject line)
    {
        GameObject icon = (GameObject)Instantiate(iconPrefab);
        LayoutUtil.AttachChild(line, icon);
        return icon;
    }

    void Finish(GameObject row)
    {
        Destroy(row.GetComponent<UIButtonControl>());
        entries.Add(row);
    }

    void Update()
    {
        if (!MenuDial.CheckCursorMoved())
            return;
        LayoutUtil.ClearHighlights(entries);
        int cursor = MenuDial.cursorIndex;
        if (cursor < 0 || cursor >= entries.Count)
            return;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        float y;
        if (entries[cursor].name == RoadNames.BackEntry)
        {
            LayoutUtil.HighlightItem(entries, cursor);
            confirm.messageName = "OnBackClicked";
            y = entries[0].transform.localPosition.y;
        }
        else
        {
            confirm.messageName = "";
            y = entries[cursor].transform.localPosition.y;
        }
        SpringPosition spring = listObject.GetComponent<SpringPosition>();
        spring.enabled = true;
        spring.targetPosition = new Vector3(0f, RestHeight - y - contentRoot.transform.localPosition.y, 0f);
    }

    public void OnBackClicked(GameObject sender)
    {
        if (leaving)
            return;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        leaving = true;
        if (sender.name != RoadNames.ConfirmButton)
            MenuDial.cursorIndex = entries.IndexOf(sender);
        StartCoroutine(LeaveSequence());
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        switcher.SwitchScene(RoadNames.PartyScene, PartyNames.OpenDetail, switcher.previousArgument);
    }
}
