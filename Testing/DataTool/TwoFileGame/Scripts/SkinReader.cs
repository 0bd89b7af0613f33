using KestoEngine;

// Logs the built-in game skin the data tool stored, on the first GUI pass.
public class SkinReader : MonoBehaviour
{
    bool logged;

    void OnGUI()
    {
        if (logged)
            return;
        logged = true;
        GUISkin skin = GUI.skin;
        Texture2D box = skin.box.normal.background;
        Debug.Log("skin: " + skin.name + " box border " + skin.box.border.left + " background " + (box != null ? box.name : "none")
            + " font " + (skin.font != null ? skin.font.name : "none") + " window padding " + skin.window.padding.top);
    }
}
