using System.Collections.Generic;
using KestoEngine;

// Colours its widget by the option a selection control reports: white, red, green, blue,
// yellow, cyan or magenta; other texts change nothing.
public class ColorOnSelection : MonoBehaviour
{
    public UIWidget widget;

    static Dictionary<string, int> optionIndex;

    static readonly Color[] Colors = { Color.white, Color.red, Color.green, Color.blue, Color.yellow, Color.cyan, Color.magenta };

    void OnSelectionChange(string option)
    {
        if (widget == null)
            widget = GetComponent<UIWidget>();
        if (option == null)
            return;
        if (optionIndex == null)
        {
            optionIndex = new Dictionary<string, int>();
            for (int i = 0; i < GameNames.ColorOptions.Length; ++i)
                optionIndex[GameNames.ColorOptions[i]] = i;
        }
        int index;
        if (optionIndex.TryGetValue(option, out index))
            widget.color = Colors[index];
    }
}
