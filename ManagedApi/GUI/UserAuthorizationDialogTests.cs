using System;
using System.Collections;
using System.Reflection;
using System.Runtime.Serialization;
using KestoEngine;

namespace KestoEngineTests
{
    // The engine's authorization dialog, an internal behaviour, reached by reflection and run in
    // real GUI passes.
    public class UserAuthorizationDialogTests
    {
        static readonly Type kDialog = typeof(GUI).Assembly.GetType("KestoEngine.UserAuthorizationDialog");
        const BindingFlags kMembers = BindingFlags.NonPublic | BindingFlags.Instance;

        // Its methods touch no native part of the behaviour: an instance without one will do.
        static object Make()
        {
            return FormatterServices.GetUninitializedObject(kDialog);
        }

        static void Invoke(object dialog, string name)
        {
            kDialog.GetMethod(name, kMembers).Invoke(dialog, null);
        }

        static T Field<T>(object dialog, string name)
        {
            return (T)kDialog.GetField(name, kMembers).GetValue(dialog);
        }

        public static void TestTheWindowStartsCentredAndAScreenTooSmallRefusesTheRequest()
        {
            AsyncOperation request = null;
            try
            {
                GUIPass.ResetAuthorizations(0);
                GUIPass.SetScreenSize(1024, 768);
                object dialog = Make();
                Invoke(dialog, "Start");
                Check.Equal(new Rect(320, 307, 385, 155), Field<Rect>(dialog, "windowRect"), "centred on 1024 x 768");

                request = Application.RequestUserAuthorization(UserAuthorization.WebCam);
                Check.Equal(UserAuthorization.WebCam, Application.userAuthorizationRequestMode, "pending");
                GUIPass.SetScreenSize(384, 155);
                LogProbe.Clear();
                Invoke(Make(), "Start");
                Check.Equal(1, LogProbe.Count("The screen is too small for the authorization dialog"), "logged");
                Check.True(request.isDone, "answered");
                Check.False(Application.HasUserAuthorization(UserAuthorization.WebCam), "refused");
                Check.Equal((UserAuthorization)0, Application.userAuthorizationRequestMode, "nothing pending");

                // 385 x 155 is large enough.
                request = Application.RequestUserAuthorization(UserAuthorization.Microphone);
                GUIPass.SetScreenSize(385, 155);
                Invoke(Make(), "Start");
                Check.False(request.isDone, "still pending");
            }
            finally
            {
                // Nothing left pending for the passes of later tests.
                GUIPass.ResetAuthorizations(-1);
                GUIPass.SetScreenSize(640, 960);
            }
        }

        // The layout groups open in the current pass.
        static int OpenGroups()
        {
            object cache = typeof(GUILayoutUtility).GetField("current", BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
            return ((System.Collections.Stack)cache.GetType().GetField("layoutGroups", kMembers).GetValue(cache)).Count;
        }

        public static void TestTheSkinIsMadeOnceAndAnUnknownModeLeavesNoGroupOpen()
        {
            object dialog = Make();
            Invoke(dialog, "Start");
            GUISkin before = null, during = null, again = null;
            LogProbe.Clear();
            // No request is pending: the window function meets mode 0 and leaves early.
            GUIPass.Run(EventType.Repaint, type => {
                before = GUI.skin;
                Invoke(dialog, "OnGUI");
                during = Field<GUISkin>(dialog, "m_Skin");
                Check.True(GUI.skin == before, "the caller's skin is back");
            });
            GUIPass.Run(EventType.Repaint, type => {
                Invoke(dialog, "OnGUI");
                again = Field<GUISkin>(dialog, "m_Skin");
            });
            Check.True(during != null && during != before, "a skin of its own");
            Check.True(ReferenceEquals(during, again), "made once, kept from event to event");
            Check.Equal(0, LogProbe.Count("Exception"), "no error in the passes");

            // The window function itself, in both steps of a pass: it closes what it opened.
            MethodInfo window = kDialog.GetMethod("DoUserAuthorizationDialog", kMembers);
            int[] opened = { -1, -1 };
            GUIPass.Run(EventType.Repaint, type => {
                int open = OpenGroups();
                window.Invoke(dialog, new object[] { 0 });
                opened[type == EventType.Layout ? 0 : 1] = OpenGroups() - open;
            });
            Check.Equal(0, opened[0], "no group left open in the layout step");
            Check.Equal(0, opened[1], "nor in the repaint");
            Invoke(dialog, "OnDestroy");
            Check.True(during == null, "destroyed with the dialog");
        }

        // The dialog's window function laid out in the driver's own pass, the rects of its row of
        // buttons (deny, always allow, allow) read back from the layout.
        static Rect[] s_Buttons;
        static GUISkin s_Skin;

        static IList Entries(object group)
        {
            return (IList)group.GetType().GetField("entries").GetValue(group);
        }

        static Rect RectOf(object entry)
        {
            return (Rect)entry.GetType().GetField("rect").GetValue(entry);
        }

        static void Dialog(object dialog)
        {
            // On a skin as the dialog makes it, with the host's font (the host's own skin has none).
            GUISkin previous = GUI.skin;
            if (s_Skin == null)
            {
                s_Skin = (GUISkin)kDialog.GetMethod("MakeSkin", BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, null);
                s_Skin.font = GUIPass.BitmapFont();
            }
            GUI.skin = s_Skin;
            kDialog.GetMethod("DoUserAuthorizationDialog", kMembers).Invoke(dialog, new object[] { 0 });
            GUI.skin = previous;
            if (Event.current.type != EventType.Repaint)
                return;
            object cache = typeof(GUILayoutUtility).GetField("current", BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
            object top = cache.GetType().GetField("topLevel", kMembers).GetValue(cache);
            Type group = top.GetType();
            // The last group of the window function's column is the row of buttons.
            IList row = null;
            foreach (object entry in Entries(top))
                if (group.IsInstanceOfType(entry))
                    row = Entries(entry);
            s_Buttons = new[] { RectOf(row[0]), RectOf(row[2]), RectOf(row[4]) };
        }

        public static void TestEachButtonAnswersTheRequest()
        {
            string[] names = { "deny", "always allow", "allow" };
            bool[] grants = { false, true, true };
            try
            {
                for (int b = 0; b < 3; ++b)
                {
                    GUIPass.ResetAuthorizations(0);
                    AsyncOperation request = Application.RequestUserAuthorization(UserAuthorization.WebCam);
                    object dialog = Make();
                    Invoke(dialog, "Start");
                    s_Buttons = null;
                    GUIPass.Run(EventType.Repaint, type => Dialog(dialog));
                    Check.True(s_Buttons != null, "the row was laid out");
                    Vector2 at = s_Buttons[b].center;
                    GUIPass.Run(EventType.MouseDown, at, type => Dialog(dialog));
                    Check.False(request.isDone, names[b] + ": nothing answered on the press");
                    GUIPass.Run(EventType.MouseUp, at, type => Dialog(dialog));
                    Check.True(request.isDone, names[b] + " answers on the release");
                    Check.Equal(grants[b], Application.HasUserAuthorization(UserAuthorization.WebCam), names[b] + "'s grant");
                }
            }
            finally
            {
                GUIPass.ResetAuthorizations(-1);
                if (s_Skin != null)
                    KestoEngine.Object.DestroyImmediate(s_Skin);
            }
        }
    }
}
