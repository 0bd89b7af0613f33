using System.Globalization;

// A name with a starting and a current integer amount, a starting and a current float amount and
// three more figures: an enemy of the battle (strength, turn time, attack, defence, kind).
public class NamedValueRecord
{
    string mName;
    int mValue;
    int mBaseValue;
    float mFloatValue;
    float mBaseFloat;
    int mExtraA;
    int mExtraB;
    int mExtraC;

    // An empty record: no name, every figure 0.
    internal NamedValueRecord()
    {
        mName = "";
    }

    // A row of name, amount, time and attack; the numbers read the same in every culture.
    public NamedValueRecord(string[] columns)
    {
        mName = columns[0];
        mValue = mBaseValue = int.Parse(columns[1], NumberStyles.Integer, CultureInfo.InvariantCulture);
        mFloatValue = mBaseFloat = float.Parse(columns[2], NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture);
        mExtraA = int.Parse(columns[3], NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    public NamedValueRecord(StageEnemyData source)
    {
        mName = source.name;
        mValue = mBaseValue = source.strength;
        mExtraA = source.attack;
        mExtraB = source.defence;
        mFloatValue = mBaseFloat = source.turnTime;
    }

    public string name { get { return mName; } set { mName = value; } }
    public int value { get { return mValue; } set { mValue = value; } }
    public int baseValue { get { return mBaseValue; } set { mBaseValue = value; } }
    public float floatValue { get { return mFloatValue; } set { mFloatValue = value; } }
    public float baseFloat { get { return mBaseFloat; } set { mBaseFloat = value; } }
    public int extraA { get { return mExtraA; } set { mExtraA = value; } }
    public int extraB { get { return mExtraB; } set { mExtraB = value; } }
    public int extraC { get { return mExtraC; } set { mExtraC = value; } }
}
