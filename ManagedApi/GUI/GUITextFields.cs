using System;

namespace KestoEngine
{
    // Text fields, text areas and password fields. Text is typed on the on-screen keyboard: a
    // press opens it with the field's text, repaints follow what is typed, and the field reports
    // a change when the keyboard is dismissed.
    public partial class GUI
    {
        public static string TextField(Rect position, string text)
        {
            return TextField(position, text, -1, s_Skin.textField);
        }

        public static string TextField(Rect position, string text, int maxLength)
        {
            return TextField(position, text, maxLength, s_Skin.textField);
        }

        public static string TextField(Rect position, string text, GUIStyle style)
        {
            return TextField(position, text, -1, style);
        }

        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextFieldOfText(position, text, false, maxLength, style);
        }

        // The tooltip is not carried over.
        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, temp, false, maxLength, style, null);
            return temp.text;
        }

        public static string TextArea(Rect position, string text)
        {
            return TextArea(position, text, -1, s_Skin.textArea);
        }

        public static string TextArea(Rect position, string text, int maxLength)
        {
            return TextArea(position, text, maxLength, s_Skin.textArea);
        }

        public static string TextArea(Rect position, string text, GUIStyle style)
        {
            return TextArea(position, text, -1, style);
        }

        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextFieldOfText(position, text, true, maxLength, style);
        }

        static string DoTextFieldOfText(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(text);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, temp, multiline, maxLength, style, null);
            return temp.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, s_Skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, s_Skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        // Answers the old password until the keyboard is dismissed, then the new one with
        // changed set.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(PasswordFieldTextToShow(password, maskChar));
            bool oldChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, temp, false, maxLength, style, password);
            string result = changed ? temp.text : password;
            changed = changed || oldChanged;
            return result;
        }

        // The mask, one character per password character, where the field is drawn or pressed.
        internal static string PasswordFieldTextToShow(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return "".PadRight(password.Length, maskChar);
            return password;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
            string secureText)
        {
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckOnGUI();
            TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            // Copy and cut refuse a password field's text.
            editor.isPasswordField = secureText != null;
            editor.ClampIndexes();

            Event e = Event.current;
            switch (e.type)
            {
            case EventType.MouseDown:
                if (!position.Contains(e.mousePosition))
                    break;
                GUIUtility.hotControl = id;
                if (s_HotTextField != -1 && s_HotTextField != id)
                {
                    TextEditor other = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), s_HotTextField);
                    other.onScreenKeyboard = null;
                }
                s_HotTextField = id;
                if (GUIUtility.keyboardControl != id)
                    GUIUtility.keyboardControl = id;
                editor.onScreenKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text, (KeyboardType)0, true, multiline,
                    secureText != null);
                e.Use();
                break;
            case EventType.Repaint:
                string typed = null;
                bool done = false;
                if (editor.onScreenKeyboard != null)
                {
                    typed = editor.onScreenKeyboard.text ?? "";
                    if (maxLength >= 0 && typed.Length > maxLength)
                        typed = typed.Substring(0, maxLength);
                    if (secureText == null)
                        content.text = typed;
                    if (editor.onScreenKeyboard.done)
                    {
                        editor.onScreenKeyboard = null;
                        changed = true;
                        done = true;
                    }
                }
                style.Draw(position, content, id, false);
                // A password field draws the mask it was given and takes the text afterwards.
                if (secureText != null && done)
                    content.text = typed;
                break;
            }
        }
    }
}
