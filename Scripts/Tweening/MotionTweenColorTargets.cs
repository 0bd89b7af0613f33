using KestoEngine;

// The colour tween: start and end colours of whatever the object is drawn with, one row of
// colorValues per coloured thing (column 0 start, 1 end, 2 current), eased every frame.
public partial class MotionTween
{
    static TargetRow[] ColorTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("tint", "toward", WaypointRule.Any, t => t.PrepareTintTargets(), t => t.AdvanceTint()),
        };
    }

    public void PrepareTintTargets()
    {
        Color[] starts;
        GUITexture texture = GetComponent<GUITexture>();
        GUIText text = texture ? null : GetComponent<GUIText>();
        Renderer drawn = renderer;
        if (texture)
            starts = new Color[] { texture.color };
        else if (text)
            starts = new Color[] { text.material.color };
        else if (drawn)
        {
            Material[] materials = drawn.materials;
            starts = new Color[materials.Length];
            for (int i = 0; i < materials.Length; ++i)
                starts[i] = materials[i].GetColor(colorSlot.ToString());
        }
        else if (light)
            starts = new Color[] { light.color };
        else
            starts = new Color[1];

        colorValues = new Color[starts.Length, 3];
        for (int i = 0; i < starts.Length; ++i)
        {
            colorValues[i, 0] = colorValues[i, 1] = starts[i];
            if (arguments.Contains("tint"))
                colorValues[i, 1] = (Color)arguments["tint"];
            else
            {
                if (arguments.Contains("redpart"))
                    colorValues[i, 1].r = (float)arguments["redpart"];
                if (arguments.Contains("greenpart"))
                    colorValues[i, 1].g = (float)arguments["greenpart"];
                if (arguments.Contains("bluepart"))
                    colorValues[i, 1].b = (float)arguments["bluepart"];
                if (arguments.Contains("alphapart"))
                    colorValues[i, 1].a = (float)arguments["alphapart"];
            }
            if (arguments.Contains("extent"))
                colorValues[i, 1].a = (float)arguments["extent"];
            else if (arguments.Contains("opacity"))
                colorValues[i, 1].a = (float)arguments["opacity"];
        }
    }

    public void AdvanceTint()
    {
        int rows = colorValues.GetLength(0);
        for (int i = 0; i < rows; ++i)
        {
            Color start = colorValues[i, 0];
            Color end = colorValues[i, 1];
            colorValues[i, 2] = new Color(easeFunction(start.r, end.r, progress), easeFunction(start.g, end.g, progress),
                easeFunction(start.b, end.b, progress), easeFunction(start.a, end.a, progress));
        }
        WriteTint(2);
        if (progress == 1f)
            WriteTint(1);
    }

    // Writes column `slot` to the first coloured thing the object has.
    void WriteTint(int slot)
    {
        GUITexture texture = GetComponent<GUITexture>();
        if (texture)
        {
            texture.color = colorValues[0, slot];
            return;
        }
        GUIText text = GetComponent<GUIText>();
        if (text)
        {
            text.material.color = colorValues[0, slot];
            return;
        }
        Renderer drawn = renderer;
        if (drawn)
        {
            Material[] materials = drawn.materials;
            string property = colorSlot.ToString();
            // A renderer that lost materials since the tween began keeps the ones it still has.
            int rows = Mathf.Min(colorValues.GetLength(0), materials.Length);
            for (int i = 0; i < rows; ++i)
                materials[i].SetColor(property, colorValues[i, slot]);
            return;
        }
        if (light)
            light.color = colorValues[0, slot];
    }
}
