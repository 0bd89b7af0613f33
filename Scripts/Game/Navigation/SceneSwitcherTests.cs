using System;
using System.Globalization;
using System.Threading;
using KestoEngine;

namespace KestoEngineTests
{
    // A scene script's object: counts the enter messages it gets.
    public class TestSceneReceiver : MonoBehaviour
    {
        public int entered;

        void Enter()
        {
            ++entered;
        }
    }

    public static class SceneSwitcherTests
    {
        // The objects of the running test, destroyed at its end.
        static readonly System.Collections.Generic.List<GameObject> made = new System.Collections.Generic.List<GameObject>();

        static GameObject Make(string name)
        {
            GameObject go = new GameObject(name);
            made.Add(go);
            return go;
        }

        static void DestroyMade()
        {
            foreach (GameObject go in made)
                if (go != null)
                    KestoEngine.Object.DestroyImmediate(go);
            made.Clear();
            SceneSwitcher.instance = null;
        }

        static TestSceneReceiver Scene(string objectName)
        {
            return Make(objectName).AddComponent<TestSceneReceiver>();
        }

        static SceneSwitcher Switcher()
        {
            SceneSwitcher.instance = null;
            return Make("Switcher").AddComponent<SceneSwitcher>();
        }

        static void Triple(SceneSwitcher s, string scene, string message, string argument, string previousScene, string previousMessage, string previousArgument)
        {
            Check.Equal(scene, s.currentScene);
            Check.Equal(message, s.currentMessage);
            Check.Equal(argument, s.currentArgument);
            Check.Equal(previousScene, s.previousScene);
            Check.Equal(previousMessage, s.previousMessage);
            Check.Equal(previousArgument, s.previousArgument);
        }

        public static void TestSwitchesFindTheSceneObjectAndKeepTheTriples()
        {
            try
            {
                TestSceneReceiver home = Scene("Home" + GameNames.SceneSuffix);
                TestSceneReceiver quest = Scene("Quest" + GameNames.SceneSuffix);
                SceneSwitcher s = Switcher();
                s.SwitchScene("home", "OpenDefault");
                Check.Equal(1, home.entered);
                Check.True(s.sceneObject == home.gameObject);
                Triple(s, "home", "OpenDefault", "", "", "", "");
                s.SwitchScene("Quest", "OpenList", "2");
                Check.Equal(1, quest.entered);
                Triple(s, "Quest", "OpenList", "2", "home", "OpenDefault", "");
                s.SwitchMessage("OpenDetail", "7");
                Check.Equal(2, quest.entered);
                Triple(s, "Quest", "OpenDetail", "7", "Quest", "OpenList", "2");
                s.SaveCurrent();
                Check.Equal("OpenDetail", s.savedMessage);
                s.homeScene = "home";
                s.homeMessage = "OpenDefault";
                s.GoHome();
                Check.Equal(2, home.entered);
                Triple(s, "home", "OpenDefault", "", "Quest", "OpenDetail", "7");
            }
            finally { DestroyMade(); }
        }

        public static void TestFailuresKeepTheNewTriple()
        {
            try
            {
                SceneSwitcher s = Switcher();
                Check.Throws<NullReferenceException>(() => s.SwitchMessage("OpenList", "1"));
                Triple(s, "", "OpenList", "1", "", "", "");
                Check.Throws<ArgumentException>(() => s.SwitchScene("", "OpenDefault", "x"));
                Triple(s, "", "OpenDefault", "x", "", "OpenList", "1");
                Check.Throws<NullReferenceException>(() => s.SwitchScene("nowhere", "OpenDefault"));
                Check.True(s.sceneObject == null);
                Check.Equal("nowhere", s.currentScene);
                // Another mode only records the triple.
                s.switchMode = 2;
                s.SwitchScene("nowhere", "OpenList", "3");
                Triple(s, "nowhere", "OpenList", "3", "nowhere", "OpenDefault", "");
            }
            finally { DestroyMade(); }
        }

        public static void TestTheNameIsUpperCasedTheSameUnderEveryCulture()
        {
            try
            {
                TestSceneReceiver item = Scene("Item" + GameNames.SceneSuffix);
                SceneSwitcher s = Switcher();
                Thread.CurrentThread.CurrentCulture = new CultureInfo("tr-TR");
                s.SwitchScene("item", "OpenDefault");
                Check.Equal(1, item.entered);
                Check.Equal("Item", SceneSwitcher.ObjectNameBase("item"));
            }
            finally { DestroyMade(); }
        }

        public static void TestStartHidesTheUnusedLayoutRootAndTheAccessorFindsTheSwitcher()
        {
            try
            {
                GameObject a = Make(GameNames.LayoutRootA);
                GameObject b = Make(GameNames.LayoutRootB);
                SceneSwitcher s = Switcher();
                s.SendMessage("Start");
                Check.False(a.activeSelf);
                Check.True(b.activeSelf);
                SceneSwitcher.instance = null;
                Check.True(SceneSwitcher.GetSceneSwitcher() == s);
                KestoEngine.Object.DestroyImmediate(s.gameObject);
                SceneSwitcher.instance = null;
                LogProbe.Clear();
                Check.True(SceneSwitcher.GetSceneSwitcher() == null);
                Check.Equal(1, LogProbe.Count(SceneSwitcher.MissingText));
            }
            finally { DestroyMade(); }
        }
    }
}
