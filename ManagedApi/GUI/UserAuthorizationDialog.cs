namespace KestoEngine
{
    // The window that asks the user for the camera or the microphone while a request is pending.
    // The engine adds it to a hidden game object and sends GUI events to it alone.
    internal class UserAuthorizationDialog : MonoBehaviour
    {
        const int kWidth = 385;
        const int kHeight = 155;
        static readonly Color kLightGrey = new Color(0.9f, 0.9f, 0.9f, 1);
        // The texts' size: the title fits the window's top padding and the texts its width.
        const int kFontSize = 16;

        Texture2D warningIcon;
        Rect windowRect;
        // Made once and kept while the dialog shows.
        GUISkin m_Skin;

        void Start()
        {
            warningIcon = Resources.GetBuiltinResource(typeof(Texture2D), "WarningSign.psd") as Texture2D;
            if (Screen.width < kWidth || Screen.height < kHeight)
            {
                Debug.LogError("The screen is too small for the authorization dialog; the request is refused.");
                Application.ReplyToUserAuthorizationRequest(false);
            }
            windowRect = new Rect(Screen.width / 2 - 192, Screen.height / 2 - 77, kWidth, kHeight);
        }

        void OnDestroy()
        {
            if (m_Skin != null)
                DestroyImmediate(m_Skin);
        }

        void OnGUI()
        {
            GUISkin previous = GUI.skin;
            if (m_Skin == null)
                m_Skin = MakeSkin();
            GUI.skin = m_Skin;
            windowRect = GUI.Window(0, windowRect, DoUserAuthorizationDialog, "Authorization Request");
            GUI.skin = previous;
        }

        static Texture2D Builtin(string name)
        {
            return (Texture2D)Resources.GetBuiltinResource(typeof(Texture2D), name);
        }

        static GUISkin MakeSkin()
        {
            GUISkin skin = (GUISkin)ScriptableObject.CreateInstance("GUISkin");

            GUIStyle box = skin.box;
            box.normal.background = Builtin("GameSkin/box.png");
            box.normal.textColor = kLightGrey;
            box.padding = new RectOffset(6, 6, 4, 4);
            box.border = new RectOffset(6, 6, 6, 6);
            box.margin = new RectOffset(4, 4, 4, 4);

            GUIStyle button = skin.button;
            button.normal.background = Builtin("GameSkin/button.png");
            button.normal.textColor = kLightGrey;
            button.hover.background = Builtin("GameSkin/button hover.png");
            button.hover.textColor = Color.white;
            button.active.background = Builtin("GameSkin/button active.png");
            button.active.textColor = kLightGrey;
            button.border = new RectOffset(6, 6, 6, 6);
            button.padding = new RectOffset(8, 8, 4, 4);
            button.margin = new RectOffset(4, 4, 4, 4);
            button.fontSize = kFontSize;

            GUIStyle label = skin.label;
            label.normal.textColor = kLightGrey;
            label.padding = new RectOffset(6, 6, 4, 4);
            label.margin = new RectOffset(4, 4, 4, 4);
            label.alignment = TextAnchor.UpperLeft;
            label.fontSize = kFontSize;

            GUIStyle window = skin.window;
            window.normal.background = Builtin("GameSkin/window.png");
            window.normal.textColor = Color.white;
            window.border = new RectOffset(8, 8, 18, 8);
            window.padding = new RectOffset(8, 8, 20, 5);
            window.alignment = TextAnchor.UpperCenter;
            window.contentOffset = new Vector2(0, -18);
            window.fontSize = kFontSize;
            return skin;
        }

        static string Message(int mode)
        {
            switch (mode)
            {
            case 3: return "This application would like to use\nthe camera and the microphone.";
            case 1: return "This application would like to use\nthe camera.";
            case 2: return "This application would like to use\nthe microphone.";
            default: return null;
            }
        }

        void DoUserAuthorizationDialog(int windowID)
        {
            int mode = (int)Application.userAuthorizationRequestMode;
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = new Color(0.9f, 0.9f, 0.9f, 0.7f);
            GUILayout.BeginHorizontal("box");
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            GUILayout.Label(warningIcon);
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            string message = Message(mode);
            if (message == null)
            {
                // Nothing the dialog knows: the open groups are closed before leaving.
                GUILayout.EndVertical();
                GUILayout.EndHorizontal();
                return;
            }
            GUILayout.Label(message);
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = Color.white;
            GUILayout.BeginHorizontal();
            if (GUILayout.Button("Deny"))
                Application.ReplyToUserAuthorizationRequest(false);
            GUILayout.FlexibleSpace();
            if (GUILayout.Button("Always Allow"))
                Application.ReplyToUserAuthorizationRequest(true, true);
            GUILayout.Space(5);
            if (GUILayout.Button("Allow"))
                Application.ReplyToUserAuthorizationRequest(true);
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
        }
    }
}
