using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The scenario "party": from home through the party, the member list of slot 1 (three sort
// presses), mk0002's detail, its fusions and back, choose, arrange, then home, the collection
// (also scrolled a line down, collection-scrolled.png), its first creature's detail and back twice. It seeds its own save in Awake, clicks as the
// event camera does, captures each page at rest and logs the saved party after choose and
// after arrange.
public class AutoplayParty : MonoBehaviour
{
    public const string SeedSaveResource = "Autoplay/PartySeedSave";
    public const string Scenario = "party";
    // On a new player's save after two stages (KESTO_AUTOPLAY_SAVE: the starter the one partner,
    // the stages' drops of kinds 1 and 2 in the reserve): the empty lists of member slots 1 and 2.
    public const string EmptySlotsScenario = "empty-slots";

    public bool failed;

    void Awake()
    {
        if (System.Environment.GetEnvironmentVariable("KESTO_AUTOPLAY") != Scenario ||
            SaveFileStore.FileExists(GameSettings.saveName, StorageFolder.Persistent))
            return;
        TextAsset seed = Resources.Load(SeedSaveResource) as TextAsset;
        if (seed == null)
        {
            Autoplay.Log("failed at seed, waiting for " + SeedSaveResource);
            return;
        }
        // Through the game's own codec and store, as the game writes it.
        string text = JsonCodec.Encode(JsonCodec.Decode(seed.text));
        SaveFileStore.WriteFile(GameSettings.saveName, SaveFileStore.Encrypt(SaveData.EncodeText(text)), StorageFolder.Persistent);
    }

    public const string ScrolledShot = "collection-scrolled.png";
    // Slots to a line of the creature grids, and frames the list's spring takes to settle.
    const int GridColumnsShown = 4;
    const int ScrollFrames = 60;

    IEnumerator Wait(string page, string shot, System.Func<bool> open)
    {
        float start = Time.time;
        while (!open())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at page " + page + ", waiting for " + page);
                yield break;
            }
            yield return null;
        }
        Autoplay.Log("page " + page);
        if (shot == null)
            yield break;
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(shot);
        yield return null;
    }

    static void LogSavedParty()
    {
        byte[] bytes = SaveFileStore.ReadFile(GameSettings.saveName, StorageFolder.Persistent);
        var root = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        var names = new List<string>();
        foreach (object name in (List<object>)root["party"])
            names.Add((string)name);
        Autoplay.Log("party " + string.Join(",", names.ToArray()));
    }

    // The party page open and still (captured when a shot is named).
    IEnumerator WaitParty(string shot)
    {
        return Wait(PartyScene.PartyPage, shot, () =>
        {
            PartyScreen shown = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage);
            return shown != null && shown.state == PartyScreenState.Ready && !shown.leaving;
        });
    }

    // From home through its party entry to the party page.
    IEnumerator OpenParty(string shot)
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry3);
        yield return StartCoroutine(WaitParty(shot));
    }

    public IEnumerator Run()
    {
        yield return StartCoroutine(OpenParty("party.png"));
        if (failed)
            yield break;
        PartyScreen party = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage);
        AutoplayQuest.Click(party.entries[1]);

        MemberSelectScreen members = null;
        yield return StartCoroutine(Wait(PartyScene.MemberSelectPage, null, () =>
            (members = Autoplay.Opened<MemberSelectScreen>(PartyScene.MemberSelectPage)) != null && members.state == MemberSelectState.Ready));
        if (failed)
            yield break;
        for (int i = 0; i < 3; ++i)
        {
            AutoplayQuest.Click(members.sortEntry);
            Autoplay.Log("sort " + (int)members.sortMode);
            yield return null;
        }
        yield return StartCoroutine(Wait(PartyScene.MemberSelectPage, "members.png", () => true));
        GameObject row = members.entries.Find(e => e.name.EndsWith("mk0002"));
        AutoplayQuest.Click(row);

        CreatureDetailScreen detail = null;
        yield return StartCoroutine(Wait(PartyScene.CreatureDetailPage, "detail.png", () =>
            (detail = Autoplay.Opened<CreatureDetailScreen>(PartyScene.CreatureDetailPage)) != null && detail.state == CreatureDetailState.Ready));
        if (failed)
            yield break;
        AutoplayQuest.Click(GameObject.Find(PartyNames.FusionsEntry));

        FusionListScreen fusions = null;
        yield return StartCoroutine(Wait(PartyScene.FusionListPage, "fusion-list.png", () =>
            (fusions = Autoplay.Opened<FusionListScreen>(PartyScene.FusionListPage)) != null && fusions.entries.Count > 0));
        if (failed)
            yield break;
        AutoplayQuest.Click(fusions.backEntry);

        yield return StartCoroutine(Wait(PartyScene.CreatureDetailPage, null, () =>
            (detail = Autoplay.Opened<CreatureDetailScreen>(PartyScene.CreatureDetailPage)) != null && detail.state == CreatureDetailState.Ready && !detail.leaving));
        if (failed)
            yield break;
        AutoplayQuest.Click(GameObject.Find(PartyNames.ChooseEntry));

        yield return StartCoroutine(Wait(PartyScene.PartyPage, null, () =>
            (party = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage)) != null && party.state == PartyScreenState.Ready && !party.leaving));
        if (failed)
            yield break;
        LogSavedParty();
        AutoplayQuest.Click(GameObject.Find(PartyNames.ArrangeEntry));

        yield return StartCoroutine(Wait(PartyScene.PartyPage, "arranged.png", () =>
            (party = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage)) != null && party.state == PartyScreenState.Ready && !party.leaving));
        if (failed)
            yield break;
        LogSavedParty();
        // The third slot's list: its one partner of its kind stands in it already.
        AutoplayQuest.Click(party.entries[2]);
        yield return StartCoroutine(Wait(PartyScene.MemberSelectPage, "members-empty.png", () =>
            (members = Autoplay.Opened<MemberSelectScreen>(PartyScene.MemberSelectPage)) != null && members.state == MemberSelectState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("members rows=" + (members.entries.Count - 2) + " note=" + (members.emptyNote.activeInHierarchy ? members.emptyNote.GetComponent<UILabelWidget>().text : ""));
        Autoplay.LogLabel("empty", members.emptyNote.GetComponent<UILabelWidget>());
        AutoplayQuest.Click(members.backEntry);
        yield return StartCoroutine(Wait(PartyScene.PartyPage, null, () =>
            (party = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage)) != null && party.state == PartyScreenState.Ready && !party.leaving));
        if (failed)
            yield break;
        AutoplayQuest.Click(GameObject.Find(RoadNames.BackEntry));

        yield return StartCoroutine(Collection(null, false));
    }

    // Each member slot but the first opened from the party page: its list's rows and its line,
    // captured ("members-slot-N.png"), then back to the party page, and home.
    public IEnumerator RunEmptySlots()
    {
        yield return StartCoroutine(OpenParty(null));
        for (int slot = 1; slot < Party.MemberCount && !failed; ++slot)
        {
            AutoplayQuest.Click(Autoplay.Opened<PartyScreen>(PartyScene.PartyPage).entries[slot]);
            MemberSelectScreen members = null;
            yield return StartCoroutine(Wait(PartyScene.MemberSelectPage, "members-slot-" + slot + ".png", () =>
                (members = Autoplay.Opened<MemberSelectScreen>(PartyScene.MemberSelectPage)) != null && members.state == MemberSelectState.Ready));
            if (failed)
                yield break;
            UILabelWidget note = members.emptyNote.GetComponent<UILabelWidget>();
            Autoplay.Log("members slot=" + slot + " rows=" + (members.entries.Count - 2) + " note=" + (members.emptyNote.activeInHierarchy ? note.text : ""));
            Autoplay.LogLabel("empty-" + slot, note);
            AutoplayQuest.Click(members.backEntry);
            yield return StartCoroutine(WaitParty(null));
        }
        if (failed)
            yield break;
        AutoplayQuest.Click(GameObject.Find(RoadNames.BackEntry));
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
    }

    // From home through the collection list to a creature's detail (the first row, or the row of
    // the named creature), optionally its picture in the viewer and back, then back twice to home.
    public IEnumerator Collection(string creature, bool view)
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry4);

        CollectionListScreen list = null;
        yield return StartCoroutine(Wait(BrowseScene.CollectionListPage, "collection.png", () =>
            (list = Autoplay.Opened<CollectionListScreen>(BrowseScene.CollectionListPage)) != null && list.state == CollectionListState.Ready));
        if (failed)
            yield break;
        if (creature == null)
        {
            // The cursor on the second line's first creature scrolls the list up a line: the
            // first line leaves the list's window and is clipped there.
            MenuDial.cursorIndex = Mathf.Min(GridColumnsShown, list.cursorEntries.Count - 2);
            for (int i = 0; i < ScrollFrames; ++i)
                yield return null;
            AutoplayQuest.Capture(ScrolledShot);
            Autoplay.Log("collection scrolled cursor=" + MenuDial.cursorIndex + " list y=" + list.grid.transform.parent.localPosition.y.ToString("0"));
            MenuDial.cursorIndex = 0;
            for (int i = 0; i < ScrollFrames; ++i)
                yield return null;
        }
        int row = creature == null ? 0 : RowOf(list, creature);
        if (row < 0)
        {
            failed = true;
            Autoplay.Log("failed at page " + BrowseScene.CollectionListPage + ", waiting for " + creature);
            yield break;
        }
        AutoplayQuest.Click(list.cursorEntries[row]);

        CollectionDetailScreen shown = null;
        yield return StartCoroutine(Wait(BrowseScene.CollectionDetailPage, "collection-detail.png", () =>
            (shown = Autoplay.Opened<CollectionDetailScreen>(BrowseScene.CollectionDetailPage)) != null && shown.state == CollectionDetailState.Ready));
        if (failed)
            yield break;
        if (view)
        {
            Autoplay.Log("detail " + shown.record.id);
            AutoplayQuest.Click(GameObject.Find(PartyNames.OptionEntry));
            CreatureViewerScreen viewer = null;
            yield return StartCoroutine(Wait(ViewerScene.PageName, "collection-view.png", () =>
                (viewer = Autoplay.Opened<CreatureViewerScreen>(ViewerScene.PageName)) != null && viewer.model != null && viewer.revealed));
            if (failed)
                yield break;
            Autoplay.Log("view " + viewer.creatureName + " picture=" + viewer.IsPictureModel);
            AutoplayQuest.Click(viewer.backEntry);
            yield return StartCoroutine(Wait(BrowseScene.CollectionDetailPage, null, () =>
                (shown = Autoplay.Opened<CollectionDetailScreen>(BrowseScene.CollectionDetailPage)) != null && shown.state == CollectionDetailState.Ready && !shown.busy));
            if (failed)
                yield break;
        }
        AutoplayQuest.Click(GameObject.Find(RoadNames.BackEntry));

        yield return StartCoroutine(Wait(BrowseScene.CollectionListPage, null, () =>
            (list = Autoplay.Opened<CollectionListScreen>(BrowseScene.CollectionListPage)) != null && list.state == CollectionListState.Ready && !list.busy));
        if (failed)
            yield break;
        AutoplayQuest.Click(GameObject.Find(RoadNames.BackEntry));

        yield return StartCoroutine(Wait(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
    }

    // The list's rows stand for the obtained creatures in table order; -1 when not obtained.
    static int RowOf(CollectionListScreen list, string creature)
    {
        int row = 0;
        foreach (MokritData record in list.creatureRows)
        {
            bool obtained = list.obtainedSorted.Exists(o => o.id == record.id);
            if (record.id == creature)
                return obtained ? row : -1;
            if (obtained)
                ++row;
        }
        return -1;
    }
}
