using System;
using KestoEngine;

// A character sequence drawn inside text as a sprite of an atlas (an emoticon, a button icon).
// The metrics come from the sprite on the first Validate and stay until Invalidate.
[Serializable]
public class BMInlineSymbol
{
    public string sequence;
    public string spriteName;

    [NonSerialized] UISpriteAtlas.Sprite mSprite;
    [NonSerialized] bool mIsValid;
    [NonSerialized] int mLength;
    [NonSerialized] int mOffsetX;
    [NonSerialized] int mOffsetY;
    [NonSerialized] int mWidth;
    [NonSerialized] int mHeight;
    [NonSerialized] int mAdvance;
    [NonSerialized] Rect mUVRect;

    public int length
    {
        get
        {
            if (mLength == 0 && sequence != null)
                mLength = sequence.Length;
            return mLength;
        }
    }

    public UISpriteAtlas.Sprite sprite { get { return mSprite; } }
    public bool isValid { get { return mIsValid; } }
    public int offsetX { get { return mOffsetX; } }
    public int offsetY { get { return mOffsetY; } }
    public int width { get { return mWidth; } }
    public int height { get { return mHeight; } }
    public int advance { get { return mAdvance; } }
    public Rect uvRect { get { return mUVRect; } }

    public void Invalidate()
    {
        mIsValid = false;
    }

    public bool Validate(UISpriteAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!mIsValid)
        {
            if (string.IsNullOrEmpty(spriteName))
                return false;
            mSprite = atlas.FindSprite(spriteName);
            if (mSprite == null)
                return false;
            Texture tex = atlas.texture;
            if (tex == null)
            {
                mSprite = null;
                return false;
            }
            Rect outer = mSprite.outerRect;
            mUVRect = outer;
            if (atlas.coordinateMode == UISpriteAtlas.CoordinateMode.PixelUnits)
                mUVRect = UIMath.PixelRectToUV(mUVRect, tex.width, tex.height);
            else
                outer = UIMath.UVRectToPixels(outer, tex.width, tex.height, true);
            // The top padding is scaled by the width, as the font data expects.
            mOffsetX = Mathf.RoundToInt(mSprite.padLeft * outer.width);
            mOffsetY = Mathf.RoundToInt(mSprite.padTop * outer.width);
            mWidth = Mathf.RoundToInt(outer.width);
            mHeight = Mathf.RoundToInt(outer.height);
            mAdvance = Mathf.RoundToInt(outer.width + (mSprite.padRight + mSprite.padLeft) * outer.width);
            mIsValid = true;
        }
        return mSprite != null;
    }
}
