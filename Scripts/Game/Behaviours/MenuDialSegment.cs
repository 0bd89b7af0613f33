using KestoEngine;

// One zone of the menu dial; its number is the last character of its name.
public class MenuDialSegment : MonoBehaviour
{
    public const string LogText = " dial zone entered";

    void OnTriggerEnter(Collider other)
    {
        if (!other.CompareTag(GameNames.DialTrackerTag))
            return;
        string zoneName = name;
        int n = zoneName[zoneName.Length - 1] - '0';
        if (!MenuDial.tracking)
        {
            MenuDial.currentSegment = n;
            MenuDial.previousSegment = n;
            MenuDial.tracking = true;
        }
        else if (MenuDial.currentSegment != n)
        {
            MenuDial.previousSegment = MenuDial.currentSegment;
            MenuDial.currentSegment = n;
            MenuDial.segmentChanged = true;
            StepSelection();
            SoundManager sound = SoundManager.GetSoundManager();
            if (sound != null)
                sound.PlaySound(0);
        }
        ScriptLog.Log(n + LogText);
    }

    // A step into the neighbour zone moves the cursor one entry, with wrap; a jump over a zone
    // moves nothing and drops a change not yet reported.
    public void StepSelection()
    {
        int delta = MenuDial.currentSegment - MenuDial.previousSegment;
        MenuDial.lastCursorIndex = MenuDial.cursorIndex;
        if (delta == 1 || delta == -7)
            MenuDial.cursorIndex = MenuDial.cursorIndex >= MenuDial.itemCount - 1 ? 0 : MenuDial.cursorIndex + 1;
        else if (delta == -1 || delta == 7)
            MenuDial.cursorIndex = MenuDial.cursorIndex <= 0 ? MenuDial.itemCount - 1 : MenuDial.cursorIndex - 1;
    }
}
