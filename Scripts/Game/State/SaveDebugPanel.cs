using KestoEngine;

// Save and Load buttons for trying the save file by hand.
public class SaveDebugPanel : MonoBehaviour
{
    public string message = "Save data";

    void OnGUI()
    {
        if (GUI.Button(new Rect(5, 5, 200, 100), "Save"))
            SaveData.Save();
        else if (GUI.Button(new Rect(5, 105, 200, 100), "Load"))
            SaveData.Load();
        GUI.Label(new Rect(5, 230, Screen.width, 200), message);
    }
}
