using System.Collections;
using System.Globalization;
using KestoEngine;

// The driver's inventory part: goes to the showcase level and shows its inventory page with the
// random numbers pinned, logs the points it wants touched and the gesture for each
// ("autoplay: tap|hold|drag <name> [<to>]"),
// and after each one what came of it: what the cursor carries, what a slot holds, the tooltip's
// title, a card's parent, where a marker was spawned; with four captures on the way.
public class AutoplayInventory : MonoBehaviour
{
    public const int Seed = 132;
    public const string RootName = "Inventory";
    // The showcase level's UI root the page stands under.
    public const string UIRootName = "InventoryUIRoot";
    // How long the level may take to load (2 s on the stepped clock).
    const int LevelFrames = 60;
    public const float HoldSeconds = 1f;
    static readonly string[] Points = { "Storage0", "Storage1", "SlotHead", "SlotChest", "Card1", "Card2", "Container", "Surface" };

    public bool failed;
    Transform page;
    Camera uiCamera;

    public IEnumerator Run()
    {
        ScreenFader fader = (ScreenFader)Object.FindObjectOfType(typeof(ScreenFader));
        while (fader != null && fader.IsFading)
            yield return null;
        // To the showcase level as its level button goes; the driver stays.
        DontDestroyOnLoad(gameObject);
        // The loader's thread takes its own time however fast the stepped frames go: wait for it,
        // then give the level's objects a bounded number of frames.
        AsyncOperation loading = Application.LoadLevelAsync(GameNames.ShowcaseLevel);
        while (loading != null && !loading.isDone)
            yield return null;
        for (int frame = 0; GameObject.Find("ShowcaseLevel") == null; ++frame)
        {
            if (frame > LevelFrames)
            {
                Fail("level", GameNames.ShowcaseLevel);
                yield break;
            }
            yield return null;
        }
        Transform root = null;
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(UIScreenRoot)))
            if (found.name == UIRootName)
                root = ((UIScreenRoot)found).transform;
        if (root == null)
        {
            Fail("level", UIRootName);
            yield break;
        }
        page = root.Find(RootName);
        uiCamera = root.Find("UICamera").GetComponent<Camera>();
        Random.seed = Seed;
        root.gameObject.SetActive(true);
        // The figure and its camera stand outside the UI root.
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(ViewportCamera)))
            ((ViewportCamera)found).transform.parent.gameObject.SetActive(true);
        // The grid makes its slots in its Start, the slots follow their items a frame later.
        yield return null;
        yield return null;
        yield return null;
        foreach (string name in Points)
            Autoplay.LogPoint(name, ScreenPoint(Find(name)));
        Autoplay.Log("equipped Head " + SlotName("SlotHead"));
        Autoplay.Log("equipped Weapon " + SlotName("SlotWeapon"));
        Application.CaptureScreenshot("inventory.png");
        yield return null;

        yield return StartCoroutine(Gesture("tap Storage0"));
        LogCarried();
        yield return StartCoroutine(Gesture("tap SlotHead"));
        LogCarried();
        yield return StartCoroutine(Gesture("tap SlotChest"));
        Autoplay.Log("equipped Chest " + SlotName("SlotChest"));
        LogCarried();
        Application.CaptureScreenshot("inventory-equipped.png");
        yield return null;

        yield return StartCoroutine(Hold("SlotChest"));
        if (failed)
            yield break;
        yield return StartCoroutine(WaitForLift("hold SlotChest"));
        // The release clicked the slot: the vest is on the cursor again; put it back.
        LogCarried();
        yield return StartCoroutine(Gesture("tap SlotChest"));
        Autoplay.Log("equipped Chest " + SlotName("SlotChest"));

        yield return StartCoroutine(Gesture("drag Card1 Container"));
        Transform card = Find("Card1");
        Autoplay.Log("parent " + (card != null && card.parent != null ? card.parent.name : "none"));
        Transform surface = Find("Surface");
        int before = surface.childCount;
        yield return StartCoroutine(Gesture("drag Card2 Surface"));
        yield return null;
        if (surface.childCount == before + 1)
        {
            Vector3 p = page.InverseTransformPoint(surface.GetChild(before).position);
            Autoplay.Log("spawned " + Mathf.RoundToInt(p.x) + " " + Mathf.RoundToInt(p.y) + " " + Mathf.RoundToInt(p.z));
            Autoplay.Log("dropped Card2 " + (Find("Card2") == null ? "gone" : "kept"));
        }
        else
        {
            Autoplay.Log("spawned nothing");
        }
        Application.CaptureScreenshot("inventory-dropped.png");
        yield return null;
        yield return null;
    }

    Transform Find(string name)
    {
        if (name.StartsWith("Storage", System.StringComparison.Ordinal))
        {
            int index = int.Parse(name.Substring(7), CultureInfo.InvariantCulture);
            foreach (StorageSlotView view in page.GetComponentsInChildren<StorageSlotView>())
                if (view.slotIndex == index)
                    return view.transform;
            return null;
        }
        foreach (Transform t in page.GetComponentsInChildren<Transform>())
            if (t.name == name)
                return t;
        return null;
    }

    Vector2 ScreenPoint(Transform t)
    {
        Vector3 p = uiCamera.WorldToScreenPoint(t.position);
        return new Vector2(Mathf.Round(p.x), Mathf.Round(p.y));
    }

    string SlotName(string slot)
    {
        ItemSlotView view = Find(slot).GetComponent<ItemSlotView>();
        return view.ShownItem != null ? view.ShownItem.Name : "empty";
    }

    void LogCarried()
    {
        ItemInstance item = ItemSlotView.draggedItem;
        Autoplay.Log("carried " + (item != null && item.Definition != null ? item.Definition.iconName : "nothing"));
    }

    void Fail(string step, string waitingFor)
    {
        failed = true;
        Autoplay.Log("failed at " + step + ", waiting for " + waitingFor);
    }

    // Asks for a gesture and waits for the finger to lift, then a frame for the slots to follow.
    IEnumerator Gesture(string gesture)
    {
        if (failed)
            yield break;
        Autoplay.Log(gesture);
        yield return StartCoroutine(WaitForRelease(gesture));
        yield return null;
    }

    // The finger of this gesture: first down, then lifted (the last gesture's lift may still show).
    IEnumerator WaitForRelease(string step)
    {
        float start = Time.time;
        while (!Pressed())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                Fail(step, "a touch");
                yield break;
            }
            yield return null;
        }
        while (!Released())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                Fail(step, "a touch to end");
                yield break;
            }
            yield return null;
        }
    }

    IEnumerator WaitForLift(string step)
    {
        float start = Time.time;
        while (!Released())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                Fail(step, "a touch to end");
                yield break;
            }
            yield return null;
        }
    }

    static bool Pressed()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            TouchPhase phase = Input.GetTouch(i).phase;
            if (phase != TouchPhase.Ended && phase != TouchPhase.Canceled)
                return true;
        }
        return false;
    }

    static bool Released()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            TouchPhase phase = Input.GetTouch(i).phase;
            if (phase == TouchPhase.Ended || phase == TouchPhase.Canceled)
                return true;
        }
        return false;
    }

    // A press held on a slot: the event camera shows no tooltips on a touch screen, so once the
    // finger has stayed a second the driver asks it to show the slot's.
    IEnumerator Hold(string slot)
    {
        Autoplay.Log("hold " + slot);
        float start = Time.time;
        while (Input.touchCount == 0)
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                Fail("hold " + slot, "a touch");
                yield break;
            }
            yield return null;
        }
        float held = Time.time;
        while (Time.time - held < HoldSeconds)
            yield return null;
        UICamera eventCamera = uiCamera.GetComponent<UICamera>();
        eventCamera.tooltipTarget = Find(slot).gameObject;
        eventCamera.SetTooltipVisible(true);
        // The fade settles within a second.
        float shown = Time.time;
        while (Time.time - shown < 1f)
            yield return null;
        TooltipDisplay tooltip = TooltipDisplay.Instance;
        string text = tooltip != null && tooltip.textLabel != null ? tooltip.textLabel.text : "";
        string title = UITools.RemoveColorTags(text.Split('\n')[0]);
        Autoplay.Log("tooltip " + title);
        Autoplay.Log("tooltip alpha " + (tooltip != null ? tooltip.CurrentAlpha.ToString("0.00", CultureInfo.InvariantCulture) : "none"));
        Application.CaptureScreenshot("inventory-tooltip.png");
        yield return null;
        Autoplay.Log("release " + slot);
    }
}
