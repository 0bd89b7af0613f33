using KestoEngine;

// Holds one named value record; the battle fills it by message name.
public class NamedValueHolder : MonoBehaviour
{
    public NamedValueRecord record;

    public NamedValueRecord Record { get { return record; } }

    public void SetFromColumns(string[] columns)
    {
        record = new NamedValueRecord(columns);
    }

    public void SetFromCreature(StageEnemyData source)
    {
        record = new NamedValueRecord(source);
    }

    // A holder not filled yet gets an empty record first, so the kind is not lost.
    public void SetExtraC(int value)
    {
        if (record == null)
            record = new NamedValueRecord();
        record.extraC = value;
    }
}
