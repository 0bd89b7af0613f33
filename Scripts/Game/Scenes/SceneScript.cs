using System.Collections.Generic;
using KestoEngine;

// The base of the behaviours that stand for the game's scenes: finds the content and frame
// panels under the layout root in use, clears the content on entry and, on the next frame,
// runs the page handler the scene switcher's current message names.
public class SceneScript : MonoBehaviour
{
    public const string ScreenPrefabPrefix = "Screens/";
    public const string ConfirmHolderName = "Controls";
    public const string ConfirmButtonName = "Confirm";
    public const string IdleConfirmMessage = "OnConfirmIdle";

    public GameObject contentPanel;
    public GameObject framePanel;
    public GameObject layoutRootA;
    public GameObject layoutRootB;
    public string contentPanelName = "Content";
    public string framePanelName = "Frame";
    public int state;

    void Start()
    {
        FindPanels();
    }

    // The roots are children of the UI root: found also while one of them is hidden.
    public void FindPanels()
    {
        GameObject uiRoot = GameObject.Find(GameNames.UIRoot);
        if (uiRoot == null)
        {
            layoutRootA = GameObject.Find(GameNames.LayoutRootA);
            layoutRootB = GameObject.Find(GameNames.LayoutRootB);
        }
        else
        {
            layoutRootA = FindChildObject(uiRoot, GameNames.LayoutRootA);
            layoutRootB = FindChildObject(uiRoot, GameNames.LayoutRootB);
        }
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        GameObject root = switcher != null && switcher.layoutIndex == 1 ? layoutRootA : layoutRootB;
        contentPanel = FindChildObject(root, contentPanelName);
        framePanel = FindChildObject(root, framePanelName);
    }

    public void ToggleLayout()
    {
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        ShowLayout(switcher, switcher.layoutIndex == 1 ? 0 : 1);
    }

    // 3 shows root A, 2 root B; other values change nothing.
    public void SetLayout(int which)
    {
        if (which != 2 && which != 3)
            return;
        ShowLayout(SceneSwitcher.GetSceneSwitcher(), which == 3 ? 1 : 0);
    }

    void ShowLayout(SceneSwitcher switcher, int index)
    {
        switcher.layoutIndex = index;
        layoutRootA.SetActive(index == 1);
        layoutRootB.SetActive(index == 0);
        FindPanels();
    }

    public GameObject GetOrCreatePanel(string name, string path, GameObject parent)
    {
        GameObject found = GameObject.Find(name);
        if (found != null)
            return found;
        GameObject page = (GameObject)Instantiate(Resources.Load(ScreenPrefabPrefix + path));
        Transform t = page.transform;
        Vector3 position = t.localPosition;
        Vector3 scale = t.localScale;
        t.parent = parent.transform;
        t.localPosition = position;
        t.localScale = scale;
        page.name = name;
        page.SetActive(true);
        return page;
    }

    public void DestroyPanel(string name)
    {
        GameObject page = GameObject.Find(name);
        if (page != null)
        {
            page.SetActive(false);
            Destroy(page);
        }
        Resources.UnloadUnusedAssets();
    }

    public void ClearContent()
    {
        var children = new List<GameObject>();
        foreach (Transform child in contentPanel.transform)
            children.Add(child.gameObject);
        foreach (GameObject child in children)
            Destroy(child);
        Resources.UnloadUnusedAssets();
    }

    public void SetFrameVisible(bool visible)
    {
        framePanel.SetActive(visible);
    }

    public GameObject FindChildObject(GameObject parent, string name)
    {
        Transform child = parent.transform.Find(name);
        return child != null ? child.gameObject : null;
    }

    // The enter message: clear the content, then dispatch on the next frame. A script with a
    // confirm button gets it back pointing at itself with the idle message.
    protected void EnterScene(bool withConfirm, ref GameObject confirmButton)
    {
        ClearContent();
        if (withConfirm)
        {
            confirmButton = framePanel.transform.FindChild(ConfirmHolderName).FindChild(ConfirmButtonName).gameObject;
            UIMessageOnEvent click = confirmButton.GetComponent<UIMessageOnEvent>();
            click.messageTarget = confirmButton;
            click.messageName = IdleConfirmMessage;
        }
        state = 1;
    }

    protected void EnterScene()
    {
        GameObject none = null;
        EnterScene(false, ref none);
    }

    // The page handler of the switcher's current message, with its argument when there is one.
    protected void DispatchPending()
    {
        if (state != 1)
            return;
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        if (!string.IsNullOrEmpty(switcher.currentArgument))
            gameObject.SendMessage(switcher.currentMessage, switcher.currentArgument);
        else
            gameObject.SendMessage(switcher.currentMessage);
        state = 0;
    }

    // What a page handler that opens a screen does first: the page under the content panel,
    // the frame shown or hidden, the page shown and bound to the UI camera. The screen's
    // controller then gets the confirm button and is opened by the caller.
    public GameObject OpenPage(string name, string path, bool frameVisible)
    {
        GameObject page = GetOrCreatePanel(name, path, contentPanel);
        SetFrameVisible(frameVisible);
        return ShowPage(page);
    }

    // The page shown and bound to the UI camera.
    public GameObject ShowPage(GameObject page)
    {
        page.SetActive(true);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        if (helper != null)
            helper.BindScreen(page);
        return page;
    }
}
