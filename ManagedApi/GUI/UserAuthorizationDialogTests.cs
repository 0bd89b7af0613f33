using System;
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
    }
}
