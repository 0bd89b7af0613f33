using System.Collections.Generic;
using KestoEngine;

// A debug page: steps through the creature names with a forward and a back button and opens
// the chosen creature's page.
public class CreaturePicker : MonoBehaviour
{
    public const string ForwardButtonName = "Next";
    public const string BackButtonName = "Back";
    public const string DecideLogPrefix = "CreaturePicker: open ";
    public const string DecideScene = "party";
    public const string DecideMessage = "OpenCreature";
    public const int NameCount = 74;

    public GameObject nameLabel;
    public List<string> creatureNames = new List<string>();
    public int index;

    // The creature table's names in their order; the atlas boundaries are the 16th, 32nd,
    // 48th and 64th, the starter is the first.
    public static string NameAt(int i)
    {
        return "mk" + (i + 1).ToString("0000", System.Globalization.CultureInfo.InvariantCulture);
    }

    void Start()
    {
        for (int i = 0; i < NameCount; ++i)
            creatureNames.Add(NameAt(i));
    }

    void Update()
    {
    }

    public void OnButton(GameObject sender)
    {
        if (sender.name == ForwardButtonName)
        {
            index += 1;
            if (index == creatureNames.Count)
                index = 0;
        }
        else if (sender.name == BackButtonName)
        {
            index -= 1;
            if (index < 0)
                index = creatureNames.Count - 1;
        }
        nameLabel.GetComponent<UILabelWidget>().text = creatureNames[index];
    }

    public void OnDecide(GameObject sender)
    {
        string name = sender.GetComponent<UILabelWidget>().text;
        Debug.Log((object)(DecideLogPrefix + name));
        SceneSwitcher.GetSceneSwitcher().SwitchScene(DecideScene, DecideMessage, name);
    }
}
