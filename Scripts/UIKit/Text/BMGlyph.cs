using System;
using System.Collections.Generic;

// One character of a bitmap font: its rectangle in the texture, where it is drawn from the pen
// position, how far the pen moves after it, and its kerning against the character before it.
[Serializable]
public class BMGlyph
{
    // Pairs of (previous character, amount in pixels); null until the first pair is set.
    public List<int> kerning;
    public int index;
    public int x;
    public int y;
    public int width;
    public int height;
    public int offsetX;
    public int offsetY;
    public int advance;
    // Colour-channel mask of the glyph's texture; 0 and 15 mean all four channels.
    public int channel;

    public int GetKerning(int previousChar)
    {
        if (kerning != null)
        {
            // A stored list of odd length leaves its last element without an amount.
            for (int i = 0, count = kerning.Count; i + 1 < count; i += 2)
                if (kerning[i] == previousChar)
                    return kerning[i + 1];
        }
        return 0;
    }

    public void SetKerning(int previousChar, int amount)
    {
        if (kerning == null)
            kerning = new List<int>();
        int count = kerning.Count;
        for (int i = 0; i + 1 < count; i += 2)
        {
            if (kerning[i] == previousChar)
            {
                kerning[i + 1] = amount;
                return;
            }
        }
        // A lone trailing element would pair with the new character.
        if ((count & 1) != 0)
            kerning.RemoveAt(count - 1);
        kerning.Add(previousChar);
        kerning.Add(amount);
    }

    // Cuts the rectangle to the texture area xMin..xMax, yMin..yMax (pixels); what remains is
    // drawn where it was.
    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        int x1 = x + width;
        int y1 = y + height;
        if (x < xMin)
        {
            int d = xMin - x;
            x += d;
            width -= d;
            offsetX += d;
        }
        if (y < yMin)
        {
            int d = yMin - y;
            y += d;
            height -= d;
            offsetY += d;
        }
        if (x1 > xMax)
            width -= x1 - xMax;
        if (y1 > yMax)
            height -= y1 - yMax;
    }
}
