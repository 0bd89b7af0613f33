using System.Collections.Generic;
using System.Text;
using KestoEngine;

// A bounded list of text entries shown, as many wrapped lines as fit, in one label: a chat
// window (newest lines at the bottom) or a scrolling text box. The oldest entry is recycled.
public class UIMessageLog : MonoBehaviour
{
    public enum Style
    {
        Text = 0,
        Chat = 1,
    }

    public class Entry
    {
        public string text;
        public string[] lines;
    }

    public UILabelWidget textLabel;
    public char[] lineSeparators = new char[] { '\n' };
    List<Entry> mEntries = new List<Entry>();
    public Style style = Style.Text;
    public float maxWidth = 0f;
    public float maxHeight = 0f;
    public int entryLimit = 50;
    public bool wheelScrolls = true;
    float mScroll = 0f;
    bool mSelected = false;
    int mTotalLines = 0;

    public List<Entry> entries { get { return mEntries; } }
    public int totalLines { get { return mTotalLines; } }
    public float scrollOffset { get { return mScroll; } }

    public void Clear()
    {
        mEntries.Clear();
        UpdateVisibleText();
    }

    public void Add(string text)
    {
        Add(text, true);
    }

    public void Add(string text, bool updateVisibleText)
    {
        Entry entry;
        // While the list is empty a new entry is made, whatever the limit.
        if (mEntries.Count < entryLimit || mEntries.Count == 0)
            entry = new Entry();
        else
        {
            entry = mEntries[0];
            mEntries.RemoveAt(0);
        }
        entry.text = text;
        mEntries.Add(entry);
        if (textLabel != null && textLabel.textFont != null)
        {
            string wrapped = textLabel.textFont.WrapToWidth(text, maxWidth / textLabel.transform.localScale.y,
                textLabel.lineLimit, textLabel.parseMarkup, textLabel.symbolTint);
            entry.lines = wrapped.Split(lineSeparators);
            mTotalLines = 0;
            for (int i = 0; i < mEntries.Count; ++i)
                mTotalLines += mEntries[i].lines != null ? mEntries[i].lines.Length : 0;
        }
        if (updateVisibleText)
            UpdateVisibleText();
    }

    void Awake()
    {
        if (textLabel == null)
            textLabel = GetComponent<UILabelWidget>();
        if (textLabel != null)
            textLabel.wrapWidth = 0;
        Collider col = collider;
        if (col != null)
        {
            Vector3 lossy = transform.lossyScale;
            if (maxHeight <= 0f)
                maxHeight = col.bounds.size.y / lossy.y;
            if (maxWidth <= 0f)
                maxWidth = col.bounds.size.x / lossy.x;
        }
    }

    void OnUiSelect(bool selected)
    {
        mSelected = selected;
    }

    void OnUiScroll(float delta)
    {
        if (!mSelected || !wheelScrolls)
            return;
        mScroll = Mathf.Max(0f, mScroll + delta * (style == Style.Chat ? 10f : -10f));
        UpdateVisibleText();
    }

    public void UpdateVisibleText()
    {
        if (textLabel == null || textLabel.textFont == null)
            return;
        int maxLines = maxHeight > 0f ? Mathf.FloorToInt(maxHeight / textLabel.ownTransform.localScale.y) : 100000;
        int offset = Mathf.RoundToInt(mScroll);
        if (mTotalLines < maxLines + offset)
        {
            offset = Mathf.Max(0, mTotalLines - maxLines);
            mScroll = offset;
        }
        if (style == Style.Chat)
            offset = Mathf.Max(0, mTotalLines - maxLines - offset);
        var sb = new StringBuilder();
        int taken = 0;
        for (int i = 0; i < mEntries.Count && taken < maxLines; ++i)
        {
            string[] lines = mEntries[i].lines;
            if (lines == null)
                continue;
            for (int j = 0; j < lines.Length && taken < maxLines; ++j)
            {
                if (offset > 0)
                {
                    --offset;
                    continue;
                }
                if (sb.Length > 0)
                    sb.Append(UITextEntry.LineBreakText);
                sb.Append(lines[j]);
                ++taken;
            }
        }
        textLabel.text = sb.ToString();
    }
}
