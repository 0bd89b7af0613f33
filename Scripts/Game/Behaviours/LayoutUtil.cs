using System.Collections.Generic;
using KestoEngine;

// Placement operations the behaviours and screens call instead of touching transforms: moves,
// placing, scaling, attaching, menu highlights, sprite colours and the clip panel's fit.
public static class LayoutUtil
{
    public static void MoveX(GameObject target, float delta, bool local)
    {
        Move(target, new Vector3(delta, 0f, 0f), local);
    }

    public static void MoveY(GameObject target, float delta, bool local)
    {
        Move(target, new Vector3(0f, delta, 0f), local);
    }

    public static void MoveZ(GameObject target, float delta, bool local)
    {
        Move(target, new Vector3(0f, 0f, delta), local);
    }

    static void Move(GameObject target, Vector3 delta, bool local)
    {
        Transform t = target.transform;
        if (local)
            t.localPosition = t.localPosition + delta;
        else
            t.position = t.position + delta;
    }

    public static void SetPosition(GameObject target, float x, float y, float z, bool local)
    {
        if (local)
            target.transform.localPosition = new Vector3(x, y, z);
        else
            target.transform.position = new Vector3(x, y, z);
    }

    public static void SetLocalPosition(GameObject target, float x, float y, float z)
    {
        target.transform.localPosition = new Vector3(x, y, z);
    }

    public static void Rotate(GameObject target, float x, float y, float z)
    {
        target.transform.Rotate(x, y, z);
    }

    public static void SetLocalScale(GameObject target, float x, float y, float z)
    {
        target.transform.localScale = new Vector3(x, y, z);
    }

    // The child keeps the local position and scale it had under its old parent.
    public static void AttachChild(GameObject parent, GameObject child)
    {
        Transform t = child.transform;
        Vector3 position = t.localPosition;
        Vector3 scale = t.localScale;
        t.parent = parent.transform;
        t.localPosition = position;
        t.localScale = scale;
    }

    public static void ScaleBy(GameObject target, float factor, bool keepDepth)
    {
        Transform t = target.transform;
        Vector3 s = t.localScale;
        t.localScale = keepDepth ? new Vector3(s.x * factor, s.y * factor, s.z) : s * factor;
    }

    // The selected entry shows its selected sprites (where its atlas has them) and pulses; the
    // others stop, return to scale 1 and lose the suffix.
    public static void HighlightItem(List<GameObject> items, int selectedIndex)
    {
        for (int i = 0; i < items.Count; ++i)
        {
            GameObject item = items[i];
            if (i == selectedIndex)
            {
                foreach (UISpriteWidget sprite in item.GetComponentsInChildren<UISpriteWidget>())
                {
                    string selected = sprite.spriteName + GameNames.SelectedSpriteSuffix;
                    if (sprite.atlas.FindSprite(selected) != null)
                        sprite.spriteName = selected;
                }
                MotionTween.LaunchScaleTween(item, MotionTween.MakeArgs(
                    "xaxis", 1.06f, "yaxis", 1.06f,
                    "easing", (MotionTween.EaseType)21, "repeat", (MotionTween.LoopType)2,
                    "duration", 0.35f));
            }
            else
            {
                Reset(item);
            }
        }
    }

    public static void ClearHighlights(List<GameObject> items)
    {
        foreach (GameObject item in items)
            Reset(item);
    }

    static void Reset(GameObject item)
    {
        MotionTween.Stop(item);
        item.transform.localScale = Vector3.one;
        foreach (UISpriteWidget sprite in item.GetComponentsInChildren<UISpriteWidget>())
            sprite.spriteName = sprite.spriteName.Replace(GameNames.SelectedSpriteSuffix, "");
    }

    public static void SetSpriteColor(GameObject target, Color color)
    {
        foreach (UISpriteWidget sprite in target.GetComponentsInChildren<UISpriteWidget>())
            sprite.color = color;
    }

    // Fits the panel's clip area to the layout's width and height, and moves its content down
    // by the extra height.
    public static void FitClipPanel(GameObject panelObject)
    {
        UIWidgetPanel panel = panelObject.GetComponent<UIWidgetPanel>();
        Vector4 c = panel.clipArea;
        float heightFactor = 1f;
        float shiftDivisor = 2f;
        if (ScreenMetrics.layoutHeight == 1136)
        {
            heightFactor = 1.2f;
            shiftDivisor = 2.4f;
        }
        else if (ScreenMetrics.aspect <= 1.6f && ScreenMetrics.layoutHeight == 1024)
        {
            heightFactor = 1.05f;
            shiftDivisor = 3f;
        }
        ScriptLog.Log(c.ToString() + " clip fit at height scale " + ScreenMetrics.heightScale.ToString());
        panel.clipArea = new Vector4(c.x, c.y, (float)ScreenMetrics.layoutWidth, c.w * heightFactor * ScreenMetrics.heightScale);
        MoveY(panelObject.transform.GetChild(0).gameObject, (ScreenMetrics.layoutHeight - 960) / shiftDivisor, true);
    }
}
