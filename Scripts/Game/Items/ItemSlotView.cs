using System.Collections.Generic;
using System.Text;
using KestoEngine;

// A slot of the inventory screen: shows its item (icon, name, quality colour, tooltip) and lets
// the player pick it up onto the cursor by a click or a drag and put it down on another slot.
public abstract class ItemSlotView : MonoBehaviour
{
    public UISpriteWidget icon;
    public UIWidget background;
    public UILabelWidget label;
    public AudioClip grabSound;
    public AudioClip placeSound;
    public AudioClip errorSound;
    protected ItemInstance shownItem;
    protected string defaultText = "";

    // The item on the cursor, shared by every slot.
    public static ItemInstance draggedItem;

    // Puts item into the slot; returns what is displaced, or item itself when refused.
    protected abstract ItemInstance Replace(ItemInstance item);

    protected abstract ItemInstance ObservedItem { get; }

    public ItemInstance ShownItem { get { return shownItem; } }

    void OnUiTooltip(bool show)
    {
        ItemInstance item = show ? shownItem : null;
        if (item != null && item.Definition != null)
            TooltipDisplay.ShowText(TooltipText(item));
        else
            TooltipDisplay.ShowText(null);
    }

    public static string TooltipText(ItemInstance item)
    {
        ItemDefinition def = item.Definition;
        var text = new StringBuilder();
        text.Append(ItemTexts.TitleStart).Append(UITools.ColorToHex(item.Color)).Append(ItemTexts.TitleColorEnd)
            .Append(item.Name).Append(ItemTexts.TitleEnd);
        text.Append(ItemTexts.LevelPrefix).Append(item.level).Append(ItemTexts.Separator).Append(def.slot.ToString());
        foreach (InvStat stat in item.CalculateStats())
        {
            text.Append(ItemTexts.LineStart);
            text.Append(stat.amount < 0 ? ItemTexts.NegativePrefix : ItemTexts.PositivePrefix).Append(stat.amount);
            if (stat.modifier == StatModifier.Percent)
                text.Append(ItemTexts.PercentSuffix);
            text.Append(ItemTexts.Separator).Append(stat.kind.ToString()).Append(ItemTexts.LineEnd);
        }
        if (!string.IsNullOrEmpty(def.description))
            text.Append(ItemTexts.DescriptionPrefix).Append(def.description);
        return text.ToString();
    }

    void OnUiClick()
    {
        if (draggedItem != null)
        {
            OnUiDrop(null);
        }
        else if (shownItem != null)
        {
            draggedItem = Replace(null);
            if (draggedItem != null)
                UITools.PlayClip(grabSound);
            UpdateCursor();
        }
    }

    void OnUiDrag(Vector2 delta)
    {
        if (draggedItem == null && shownItem != null)
        {
            if (UICamera.activePointer != null)
                UICamera.activePointer.clickPolicy = UICamera.ClickPolicy.UnlessDragged;
            draggedItem = Replace(null);
            UITools.PlayClip(grabSound);
            UpdateCursor();
        }
    }

    void OnUiDrop(GameObject go)
    {
        ItemInstance r = Replace(draggedItem);
        if (r == draggedItem)
            UITools.PlayClip(errorSound);
        else if (r != null)
            UITools.PlayClip(grabSound);
        else
            UITools.PlayClip(placeSound);
        draggedItem = r;
        UpdateCursor();
    }

    static void UpdateCursor()
    {
        ItemDefinition def = draggedItem != null ? draggedItem.Definition : null;
        if (def != null)
            ItemCursor.Set(def.iconAtlas, def.iconName);
        else
            ItemCursor.Clear();
    }

    // Keeps the widgets in step with the slot's item (compared by identity).
    protected void Update()
    {
        ItemInstance i = ObservedItem;
        if (object.ReferenceEquals(i, shownItem))
            return;
        shownItem = i;
        ItemDefinition def = i != null ? i.Definition : null;
        if (label != null)
        {
            if (string.IsNullOrEmpty(defaultText))
                defaultText = label.text;
            label.text = i != null ? i.Name : defaultText;
        }
        if (icon != null)
        {
            if (def == null || def.iconAtlas == null)
            {
                icon.enabled = false;
            }
            else
            {
                icon.atlas = def.iconAtlas;
                icon.spriteName = def.iconName;
                icon.enabled = true;
                icon.SnapToPixels();
            }
        }
        if (background != null)
            background.color = i != null ? i.Color : Color.white;
    }
}
