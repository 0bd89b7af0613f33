using System;
using KestoEngine;

// Keeps a player's choice between runs: a drop-down list's selection, a toggle's state, or the
// name of the toggle that is on in a radio group below this object.
public class UIRememberedChoice : MonoBehaviour
{
    public string keyName;
    UIDropDownList dropDownList;
    UIToggleSwitch toggle;

    public string key
    {
        get { return string.IsNullOrEmpty(keyName) ? UIChoiceConstants.RememberedChoiceKeyPrefix + name : keyName; }
    }

    public void SaveSelection(string value) { PlayerPrefs.SetString(key, value); }

    public void SaveState(bool on) { PlayerPrefs.SetInt(key, on ? 1 : 0); }

    void Awake()
    {
        dropDownList = GetComponent<UIDropDownList>();
        toggle = GetComponent<UIToggleSwitch>();
        if (dropDownList != null)
            dropDownList.onSelectionChanged += SaveSelection;
        if (toggle != null)
            toggle.stateChanged += SaveState;
    }

    void OnDestroy()
    {
        if (toggle != null)
            toggle.stateChanged -= SaveState;
        if (dropDownList != null)
            dropDownList.onSelectionChanged -= SaveSelection;
    }

    void OnEnable()
    {
        if (dropDownList != null)
        {
            string s = PlayerPrefs.GetString(key);
            if (!string.IsNullOrEmpty(s))
                dropDownList.selection = s;
        }
        else if (toggle != null)
        {
            toggle.isOn = PlayerPrefs.GetInt(key, 1) != 0;
        }
        else
        {
            string s = PlayerPrefs.GetString(key);
            UIToggleSwitch[] group = GetComponentsInChildren<UIToggleSwitch>(true);
            for (int i = 0; i < group.Length; ++i)
                group[i].isOn = string.Equals(group[i].gameObject.name, s, StringComparison.Ordinal);
        }
    }

    void OnDisable()
    {
        if (toggle != null || dropDownList != null)
            return;
        UIToggleSwitch[] group = GetComponentsInChildren<UIToggleSwitch>(true);
        for (int i = 0; i < group.Length; ++i)
        {
            if (group[i].isOn)
            {
                SaveSelection(group[i].gameObject.name);
                return;
            }
        }
    }
}
