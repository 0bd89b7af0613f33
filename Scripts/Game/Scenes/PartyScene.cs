using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The scene script of the party and its members.
public class PartyScene : SceneScript
{
    public const string PartyPage = "PartyPage";
    public const string MemberSelectPage = "MemberSelectPage";
    public const string CreatureDetailPage = "CreatureDetailPage";
    public const string FusionListPage = "FusionListPage";
    public const string PagePathPrefix = "Pages/";
    public const string OpenCreatureText = "PartyScene: open creature";

    public GameObject confirmButton;
    public GameObject page;
    public GameObject memberPage;
    public GameObject detailPage;
    public GameObject fusionPage;

    public void Enter()
    {
        EnterScene(true, ref confirmButton);
    }

    void Update()
    {
        DispatchPending();
    }

    GameObject Page(string name)
    {
        return GetOrCreatePanel(name, PagePathPrefix + name, contentPanel);
    }

    T Show<T>(GameObject obtained) where T : Component
    {
        SetFrameVisible(true);
        T screen = ShowPage(obtained).GetComponent<T>();
        return screen;
    }

    public void OpenDefault()
    {
        page = Page(PartyPage);
        GameController.GetGameController().slotEditMode = true;
        PartyScreen screen = Show<PartyScreen>(page);
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    // A slot number that is not a decimal integer fails before the page shows.
    public void OpenList(string argument)
    {
        memberPage = Page(MemberSelectPage);
        GameController.GetGameController().selectedSlot = int.Parse(argument, NumberStyles.Integer, CultureInfo.InvariantCulture);
        MemberSelectScreen screen = Show<MemberSelectScreen>(memberPage);
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    public void AutoArrange()
    {
        GameController manager = GameController.GetGameController();
        List<MokritData> list = manager.ownedCreatures.GetSortedByColumn5();
        var counts = new Dictionary<string, int>(manager.ownedCreatures.Counts);
        manager.party.AutoArrange(list, counts);
        SaveData.Save();
        OpenDefault();
    }

    public void AssignSelected()
    {
        GameController manager = GameController.GetGameController();
        manager.party.SetSlotByName(manager.selectedSlot, manager.selectedCreatureName);
        SaveData.Save();
        OpenDefault();
    }

    public void OpenDetail(string argument)
    {
        detailPage = Page(CreatureDetailPage);
        GameController.GetGameController().selectedCreatureName = argument;
        CreatureDetailScreen screen = Show<CreatureDetailScreen>(detailPage);
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    // Nothing sends these two to the party scene.
    public void OpenCreature()
    {
        detailPage.SetActive(true);
        ScriptLog.Log(OpenCreatureText);
    }

    public void DrawDeparture()
    {
        GameController.GetGameController().DrawDeparture();
    }

    public void OpenFusionList(string argument)
    {
        fusionPage = Page(FusionListPage);
        FusionListScreen screen = Show<FusionListScreen>(fusionPage);
        screen.confirmButton = confirmButton;
        screen.Open(argument);
        SetFrameVisible(true);
    }
}
