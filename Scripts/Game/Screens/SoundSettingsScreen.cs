using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The settings screen: three volume entries and the exit. The dial picks an entry; on the
// chosen entry it stands for the level (six steps) and moves the entry's slider, whose
// volume slider applies the volume; confirming saves.
public class SoundSettingsScreen : MonoBehaviour
{
    public const string ClickText = "SoundSettingsScreen: clicked ";
    public const string MatchText = "SoundSettingsScreen: entry ";
    public const string SelectedText = "SoundSettingsScreen: adjusting ";
    public const string ValueText = "SoundSettingsScreen: slider to ";
    public const string ConfirmText = "SoundSettingsScreen: confirmed ";
    public const int LevelCount = 6;
    public static readonly Color AdjustTint = new Color(1f, 1f, 0.5f, 1f);

    public GameObject volumeEntry1;
    public GameObject volumeEntry2;
    public GameObject volumeEntry3;
    public GameObject exitEntry;
    public List<GameObject> entries = new List<GameObject>();
    public GameObject confirmButton;
    public GameObject selectedEntry;
    public bool initialized;
    public bool leaving;
    public int selectedIndex;
    public SoundSettingsState state;

    public void Open()
    {
        state = SoundSettingsState.Opening;
        if (!initialized)
        {
            entries.Clear();
            foreach (GameObject entry in new[] { volumeEntry1, volumeEntry2, volumeEntry3 })
            {
                SetClick(entry, "OnEntryClicked");
                entries.Add(entry);
            }
            SetClick(exitEntry, "OnBackClicked");
            entries.Add(exitEntry);
            initialized = true;
        }
        MenuDial.dragging = false;
        MenuDial.cursorIndex = 0;
        MenuDial.itemCount = entries.Count;
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        state = SoundSettingsState.ChoosingEntry;
    }

    void SetClick(GameObject entry, string message)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = message;
    }

    void Update()
    {
        if (state == SoundSettingsState.ChoosingEntry)
        {
            if (!MenuDial.CheckCursorMoved())
                return;
            int cursor = MenuDial.cursorIndex;
            LayoutUtil.HighlightItem(entries, cursor);
            if (cursor < 0 || cursor >= entries.Count)
                return;
            UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
            if (entries[cursor].name == RoadNames.BackEntry)
            {
                confirm.messageName = "OnBackClicked";
            }
            else
            {
                confirm.messageTarget = gameObject;
                confirm.messageName = "OnEntryClicked";
            }
        }
        else if (state == SoundSettingsState.AdjustingLevel)
        {
            if (MenuDial.CheckCursorMoved())
                ApplyCursorToSlider();
        }
    }

    public void OnEntryClicked(GameObject sender)
    {
        if (state != SoundSettingsState.ChoosingEntry)
        {
            // The entry being adjusted is confirmed; a tap on another entry goes on to select it.
            Transform up = sender.transform.parent;
            bool adjusted = sender.name == selectedEntry.name || (up != null && up.name == selectedEntry.name);
            ConfirmLevel();
            if (adjusted || sender.name == RoadNames.ConfirmButton)
                return;
        }
        ScriptLog.Log(ClickText + sender.name);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        if (sender.name != RoadNames.ConfirmButton)
        {
            // The click sits on the entry itself or, in some prefabs, on one of its children.
            Transform parent = sender.transform.parent;
            string parentName = parent != null ? parent.name : null;
            for (int i = 0; i < entries.Count; ++i)
            {
                ScriptLog.Log(MatchText + sender.name);
                ScriptLog.Log(MatchText + entries[i].name);
                if (sender.name == entries[i].name || parentName == entries[i].name)
                {
                    MenuDial.cursorIndex = i;
                    break;
                }
            }
        }
        selectedIndex = MenuDial.cursorIndex;
        selectedEntry = entries[selectedIndex];
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        LayoutUtil.SetSpriteColor(Child(selectedEntry, PageNames.LabelChild), AdjustTint);
        MotionTween.Stop(selectedEntry);
        selectedEntry.transform.localScale = Vector3.one;
        state = SoundSettingsState.AdjustingLevel;
        ScriptLog.Log(SelectedText + selectedIndex);
        ScriptLog.Log(SelectedText + selectedEntry.name);
        Child(selectedEntry, PageNames.LevelChild).collider.enabled = true;
        MenuDial.cursorIndex = VolumeSlider.LevelFromValue(selectedEntry.GetComponent<UISliderControl>().value);
        MenuDial.itemCount = LevelCount;
        SetClick(confirmButton, "ConfirmLevel");
        // A tap on one of the entry's level bars sets that level at once.
        if (sender.name != RoadNames.ConfirmButton)
        {
            int level = LevelUnderPointer(selectedEntry);
            if (level >= 0)
                SetLevel(level);
        }
    }

    // The entry being adjusted takes the level and is confirmed with it (and saved).
    public void SetLevel(int level)
    {
        if (state != SoundSettingsState.AdjustingLevel)
            return;
        MenuDial.cursorIndex = level;
        ApplyCursorToSlider();
        ConfirmLevel();
    }

    // The level of the entry's bar under the pointer that made the tap; -1 off its bars.
    static int LevelUnderPointer(GameObject entry)
    {
        Camera camera = UICamera.activeCamera != null ? UICamera.activeCamera : ScreenHelper.GetScreenHelper().uiCamera;
        if (camera == null)
            return -1;
        Vector2 at = UICamera.activePointer != null ? UICamera.activePointer.position : UICamera.lastPointerPosition;
        // Each bar reaches halfway to its neighbours: a tap between two bars takes the nearer.
        List<UIWidget> bars = entry.GetComponent<VolumeSlider>().bars;
        float spacing = bars.Count > 1
            ? Mathf.Abs(camera.WorldToScreenPoint(bars[1].transform.position).x - camera.WorldToScreenPoint(bars[0].transform.position).x) : 0f;
        for (int i = 0; i < bars.Count; ++i)
        {
            Transform t = bars[i].transform;
            Vector3 a = camera.WorldToScreenPoint(t.TransformPoint(-0.5f, -0.5f, 0f));
            Vector3 b = camera.WorldToScreenPoint(t.TransformPoint(0.5f, 0.5f, 0f));
            float centre = (a.x + b.x) * 0.5f, half = Mathf.Max(Mathf.Abs(b.x - a.x), spacing) * 0.5f;
            if (at.x >= centre - half && at.x <= centre + half && at.y >= Mathf.Min(a.y, b.y) && at.y <= Mathf.Max(a.y, b.y))
                return i;
        }
        return -1;
    }

    static GameObject Child(GameObject entry, string name)
    {
        return entry.transform.Find(name).gameObject;
    }

    public void ApplyCursorToSlider()
    {
        float f = VolumeSlider.ValueFromLevel(MenuDial.cursorIndex);
        ScriptLog.Log(ValueText + f);
        UISliderControl slider = selectedEntry.GetComponent<UISliderControl>();
        if (slider.value != f)
            slider.value = f;
    }

    public void ConfirmLevel()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        Child(selectedEntry, PageNames.LevelChild).collider.enabled = false;
        ScriptLog.Log(ConfirmText + selectedIndex);
        MenuDial.cursorIndex = selectedIndex;
        MenuDial.itemCount = entries.Count;
        GameObject cursorEntry = entries[MenuDial.cursorIndex];
        cursorEntry.transform.localScale = Vector3.one;
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        LayoutUtil.SetSpriteColor(Child(cursorEntry, PageNames.LabelChild), Color.white);
        SaveData.Save();
        SetClick(confirmButton, "OnEntryClicked");
        state = SoundSettingsState.ChoosingEntry;
    }

    public void OnBackClicked(GameObject sender)
    {
        if (leaving)
            return;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        leaving = true;
        state = SoundSettingsState.ChoosingEntry;
        MenuDial.cursorIndex = entries.Count - 1;
        StartCoroutine(LeaveSequence());
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
    }
}
