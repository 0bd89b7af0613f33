using KestoEngine;

// The level-up window: the old and the new level on two labels and an OK entry; OK closes the
// window and lets the result panel's count go on.
public class LevelUpPopup : MonoBehaviour
{
    public const string LevelText1 = "Level ";
    public const string LevelText2 = " -> ";
    public const string StrengthText = "The party grows stronger";
    public const string OkMessage = "OnOkClicked";
    public const string ClosedText = "LevelUpPopup: closed";

    public ResultPanel owner;
    public GameObject levelLabelA;
    public GameObject levelLabelB;
    public GameObject okButton;

    public void Setup(ResultPanel owner, int levelA, int levelB)
    {
        this.owner = owner;
        levelLabelA.GetComponent<UILabelWidget>().text = LevelText1 + (levelA - 1) + LevelText2 + levelA;
        // The step once, then what it brings (a second level only when the two differ).
        levelLabelB.GetComponent<UILabelWidget>().text = levelB == levelA ? StrengthText : LevelText1 + (levelB - 1) + LevelText2 + levelB;
        UIMessageOnEvent click = okButton.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = OkMessage;
    }

    public void OnOkClicked()
    {
        ScriptLog.Log(ClosedText);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        owner.popupOpen = false;
        Object.Destroy(transform.parent.gameObject);
    }
}
