using System.Globalization;

// The party's battle figures: the full amount and what is left of it, two per-kind totals
// (kinds 0, 1, 2, then all members) and three gauges.
public class PartyStatus
{
    // The per-kind totals of a record built from text fields.
    static readonly int[] FieldTotalsA = { 10, 10, 10, 30 };
    static readonly int[] FieldTotalsB = { 5, 5, 5, 15 };

    public int amount;
    public int amountLeft;
    public int[] kindTotalsA;
    public int[] kindTotalsB;
    public float[] gauges;

    public int Amount { get { return amount; } set { amount = value; } }
    public int AmountLeft { get { return amountLeft; } set { amountLeft = value; } }
    public int[] KindTotalsA { get { return kindTotalsA; } set { kindTotalsA = value; } }
    public int[] KindTotalsB { get { return kindTotalsB; } set { kindTotalsB = value; } }
    public float[] Gauges { get { return gauges; } set { gauges = value; } }

    // From the game manager's party.
    public PartyStatus()
    {
        GameController manager = GameController.GetGameController();
        Party party = manager.party;
        amount = amountLeft = party.SumOfColumn4();
        kindTotalsA = new[] { party.SumOfColumn5(0), party.SumOfColumn5(1), party.SumOfColumn5(2), party.SumOfColumn5(-1) };
        kindTotalsB = new[] { party.SumOfColumn6(0), party.SumOfColumn6(1), party.SumOfColumn6(2), party.SumOfColumn6(-1) };
        float start = manager.debugStatusSwitch ? 100f : 0f;
        gauges = new[] { start, start, start };
    }

    // From text fields: the amount in the first, read the same under every culture.
    public PartyStatus(string[] fields)
    {
        amount = amountLeft = int.Parse(fields[0], NumberStyles.Integer, CultureInfo.InvariantCulture);
        kindTotalsA = (int[])FieldTotalsA.Clone();
        kindTotalsB = (int[])FieldTotalsB.Clone();
        gauges = new[] { 100f, 100f, 100f };
    }
}
