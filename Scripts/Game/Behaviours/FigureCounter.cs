using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// A number shown one sprite per figure, right-aligned in a fixed row of slots: leading slots
// left over are hidden and the counter moves left by their width.
public class FigureCounter : MonoBehaviour
{
    public const string FigurePrefix = "num_";
    public const string AltFigurePrefix = "numb_";
    public const string FigureFormat = "0";
    public const float SlotWidth = 50f;
    // Each shown figure's punch along y, in world units, over KickTime seconds.
    public const float KickHeight = 0.3f, KickTime = 0.5f;

    public List<GameObject> figureSlots = new List<GameObject>();

    public void ShowNumber(int value, bool altStyle)
    {
        string text = value.ToString(CultureInfo.InvariantCulture);
        var figures = new List<int>();
        foreach (char c in text)
            figures.Add(int.Parse(c.ToString(), CultureInfo.InvariantCulture));
        int hidden = 0;
        for (int i = 0; i < figureSlots.Count; ++i)
        {
            GameObject slot = figureSlots[i];
            if (figureSlots.Count - text.Length - i > 0)
            {
                slot.SetActive(false);
                hidden += 1;
                continue;
            }
            int d = figures[i - hidden];
            slot.GetComponent<UISpriteWidget>().spriteName = (altStyle ? AltFigurePrefix : FigurePrefix) + d.ToString(FigureFormat, CultureInfo.InvariantCulture);
            PunchFigure(slot);
        }
        LayoutUtil.MoveX(gameObject, -SlotWidth * hidden, true);
    }

    public void PunchFigure(GameObject figure)
    {
        Hashtable args = new Hashtable();
        args["yaxis"] = KickHeight;
        args["uselocal"] = true;
        args["easing"] = (MotionTween.EaseType)22;
        args["duration"] = KickTime;
        MotionTween.KickPlace(figure, args);
    }
}
