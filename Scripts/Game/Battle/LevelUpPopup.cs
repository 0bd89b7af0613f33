using KestoEngine;

// The level-up window: the step from the old level to the new one, what that step gives (the
// reserve slots the party can fill, one a level) and an OK entry; OK closes the window and lets
// the result panel's count go on.
public class LevelUpPopup : MonoBehaviour
{
    public const string LevelText1 = "Level ";
    public const string LevelText2 = " -> ";
    public const string ReserveText = "Reserve slots ";
    public const string OkMessage = "OnOkClicked";
    public const string ClosedText = "LevelUpPopup: closed";

    public ResultPanel owner;
    public GameObject levelLabelA;
    public GameObject levelLabelB;
    public GameObject okButton;

    public void Setup(ResultPanel owner, int levelA, int levelB)
    {
        this.owner = owner;
        levelLabelA.GetComponent<UILabelWidget>().text = StepText(LevelText1, levelA - 1, levelA);
        levelLabelB.GetComponent<UILabelWidget>().text = StepText(ReserveText, Party.OpenReserveSlots(levelB - 1), Party.OpenReserveSlots(levelB));
        UIMessageOnEvent click = okButton.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = OkMessage;
    }

    static string StepText(string what, int from, int to)
    {
        return what + from + LevelText2 + to;
    }

    public void OnOkClicked()
    {
        ScriptLog.Log(ClosedText);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        owner.popupOpen = false;
        Object.Destroy(transform.parent.gameObject);
    }
}
