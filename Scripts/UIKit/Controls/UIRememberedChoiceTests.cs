using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class UIRememberedChoiceTests
    {
        static string Key(string objectName) { return UIChoiceConstants.RememberedChoiceKeyPrefix + objectName; }

        // A closed list on an inactive object, so that the choice wakes with it.
        static UIDropDownList MakeList(UIControlScene scene, string name, params string[] items)
        {
            GameObject go = scene.Make(name);
            go.SetActive(false);
            UIDropDownList list = go.AddComponent<UIDropDownList>();
            list.items.AddRange(items);
            list.selectionLabel = UITools.CreateWidget<UILabelWidget>(go);
            return list;
        }

        public static void TestTwoObjectsOfOneNameShareTheirKey()
        {
            using (var scene = new UIControlScene())
            {
                PlayerPrefs.DeleteKey(Key("Remembered Colour"));
                UIDropDownList first = MakeList(scene, "Remembered Colour", "red", "green");
                UIRememberedChoice a = first.gameObject.AddComponent<UIRememberedChoice>();
                first.gameObject.SetActive(true);
                Check.Equal(Key("Remembered Colour"), a.key, "prefix and the object's name");
                first.selection = "green";
                Check.Equal("green", PlayerPrefs.GetString(a.key), "saved at each change");

                UIDropDownList second = MakeList(scene, "Remembered Colour", "red", "green");
                UIRememberedChoice b = second.gameObject.AddComponent<UIRememberedChoice>();
                second.gameObject.SetActive(true);
                Check.Equal("green", second.selection, "restored from the shared key");
                b.keyName = "test.remembered.own";
                Check.Equal("test.remembered.own", b.key, "a designer's key wins");
                PlayerPrefs.DeleteKey(Key("Remembered Colour"));
            }
        }

        public static void TestAListAndAToggleOnOneObjectRestoreOnlyTheList()
        {
            using (var scene = new UIControlScene())
            {
                const string key = "test.remembered.both";
                PlayerPrefs.DeleteKey(key);
                UIDropDownList list = MakeList(scene, "Both", "a", "b");
                UIToggleSwitch toggle = list.gameObject.AddComponent<UIToggleSwitch>();
                toggle.startsOn = false;
                UIRememberedChoice choice = list.gameObject.AddComponent<UIRememberedChoice>();
                choice.keyName = key;
                list.gameObject.SetActive(true);
                Check.True(list.selection == null, "an empty saved value restores nothing");
                UIKitFrames.Step(0.02);
                Check.False(toggle.isOn, "the toggle is left alone");
                PlayerPrefs.SetString(key, "b");
                list.gameObject.SetActive(false);
                list.gameObject.SetActive(true);
                Check.Equal("b", list.selection, "the list restored");
                Check.False(toggle.isOn, "only the list");
                PlayerPrefs.DeleteKey(key);
            }
        }

        public static void TestAToggleNeverSavedIsSwitchedOnAndSavesEachChange()
        {
            using (var scene = new UIControlScene())
            {
                const string key = "test.remembered.toggle";
                PlayerPrefs.DeleteKey(key);
                GameObject go = scene.Make("Sound On");
                go.SetActive(false);
                UIToggleSwitch toggle = go.AddComponent<UIToggleSwitch>();
                toggle.startsOn = false;
                go.AddComponent<UIRememberedChoice>().keyName = key;
                go.SetActive(true);
                Check.True(toggle.isOn, "never saved: on");
                UIKitFrames.Step(0.02);
                toggle.isOn = false;
                Check.Equal(0, PlayerPrefs.GetInt(key, 7), "off saved as 0");
                toggle.isOn = true;
                Check.Equal(1, PlayerPrefs.GetInt(key, 7), "on saved as 1");
                PlayerPrefs.DeleteKey(key);
            }
        }

        public static void TestARadioGroupSavesOnDisableAndRestoresByName()
        {
            using (var scene = new UIControlScene())
            {
                const string key = "test.remembered.group";
                PlayerPrefs.DeleteKey(key);
                GameObject group = scene.Make("Group");
                group.SetActive(false);
                var toggles = new List<UIToggleSwitch>();
                foreach (string n in new string[] { "Easy", "Hard" })
                {
                    GameObject t = scene.Make(n);
                    t.transform.parent = group.transform;
                    UIToggleSwitch s = t.AddComponent<UIToggleSwitch>();
                    s.allowNone = true;
                    toggles.Add(s);
                }
                group.AddComponent<UIRememberedChoice>().keyName = key;
                group.SetActive(true);
                Check.False(toggles[0].isOn || toggles[1].isOn, "nothing saved: every toggle given false");
                UIKitFrames.Step(0.02);
                group.SetActive(false);
                Check.False(PlayerPrefs.HasKey(key), "none on: nothing saved");
                toggles[1].isOn = true;
                group.SetActive(true);
                Check.False(toggles[1].isOn, "the still empty value turns it off again");
                toggles[1].isOn = true;
                group.SetActive(false);
                Check.Equal("Hard", PlayerPrefs.GetString(key), "the name of the one on, saved on disable");
                toggles[0].isOn = true;
                toggles[1].isOn = false;
                group.SetActive(true);
                Check.True(toggles[1].isOn && !toggles[0].isOn, "restored by name");
                PlayerPrefs.DeleteKey(key);
            }
        }
    }
}
