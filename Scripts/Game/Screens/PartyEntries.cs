using KestoEngine;

// What the party and collection screens do to their entries.
public static class PartyEntries
{
    // An entry out of use: its sprite and label grey, its collider off.
    public static void Grey(GameObject entry)
    {
        UISpriteWidget sprite = entry.GetComponentInChildren<UISpriteWidget>();
        if (sprite != null)
            sprite.color = Color.gray;
        UILabelWidget label = entry.GetComponentInChildren<UILabelWidget>();
        if (label != null)
            label.color = Color.gray;
        entry.GetComponent<Collider>().enabled = false;
    }

    public static void SetClick(GameObject entry, GameObject target, string message)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget = target;
        click.messageName = message;
    }

    public static void SetText(GameObject label, string text)
    {
        label.GetComponent<UILabelWidget>().text = text;
    }

    // The display text with its line marker turned into a line break, stored back.
    public static string DisplayText(MokritData record)
    {
        record.displayName = record.displayName.Replace(PartyNames.LineMarker, PartyNames.LineBreak);
        return record.displayName;
    }

    public static void SetKindIcon(GameObject icon, int kind)
    {
        if (kind >= 0 && kind < PartyNames.KindSprites.Length)
            icon.GetComponent<UISpriteWidget>().spriteName = PartyNames.KindSprites[kind];
    }
}
