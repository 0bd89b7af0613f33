using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class DataTableRecordsTests
    {
        static MarkerOdds Odds(params int[] weights)
        {
            string[] columns = new string[9];
            columns[0] = "1";
            for (int i = 0; i < 8; ++i)
                columns[i + 1] = weights[i].ToString();
            return new MarkerOdds(columns);
        }

        static int[] Fill(MarkerOdds odds, int roll)
        {
            Hashtable args = new Hashtable();
            args[GameNames.MarkerKindKey] = 99;
            odds.FillMarkerArgs(args, roll);
            return new[] { (int)args[GameNames.MarkerKindKey], (int)args[GameNames.MarkerVariantKey] };
        }

        public static void TestMarkerWeightsArePercentagesWalkedInOrder()
        {
            MarkerOdds odds = Odds(10, 20, 0, 0, 0, 0, 0, 0);
            for (int roll = 0; roll < 100; ++roll)
            {
                int[] kv = Fill(odds, roll);
                if (roll < 10)
                {
                    Check.Equal(0, kv[0], "roll " + roll);
                    Check.Equal(3, kv[1], "roll " + roll);
                }
                else if (roll < 30)
                {
                    Check.Equal(1, kv[0], "roll " + roll);
                    Check.Equal(3, kv[1], "roll " + roll);
                }
                else
                {
                    Check.Equal(0, kv[0], "roll " + roll);
                    Check.True(kv[1] >= 0 && kv[1] <= 3, "roll " + roll);
                }
            }
            // Options 3, 4 and 5 by their own weights; a negative weight adds nothing.
            MarkerOdds later = Odds(0, -50, 10, 10, 10, 0, 10, 10);
            Check.Equal(3, Fill(later, 5)[0]);
            Check.Equal(2, Fill(later, 15)[0]);
            Check.Equal(4, Fill(later, 25)[0]);
            Check.Equal(1, Fill(later, 35)[0]);
            Check.Equal(2, Fill(later, 45)[0]);
            Check.Equal(0, Fill(later, 55)[0]);
            for (int roll = 0; roll < 100; roll += 7)
            {
                Check.Equal(0, Fill(Odds(0, 0, 0, 0, 0, 0, 0, 0), roll)[0]);
                int[] first = Fill(Odds(100, 0, 0, 0, 0, 0, 0, 0), roll);
                Check.Equal(0, first[0]);
                Check.Equal(3, first[1]);
            }
        }

        public static void TestTheRandomVariantCoversZeroToThree()
        {
            MarkerOdds odds = Odds(0, 0, 0, 0, 0, 0, 0, 0);
            bool[] seen = new bool[4];
            Hashtable args = new Hashtable();
            for (int i = 0; i < 400; ++i)
            {
                odds.FillMarkerArgs(args);
                seen[(int)args[GameNames.MarkerVariantKey]] = true;
                Check.Equal(0, (int)args[GameNames.MarkerKindKey]);
            }
            Check.True(seen[0] && seen[1] && seen[2] && seen[3]);
        }

        public static void TestDropsRollEachEntryInColumnOrder()
        {
            KestoEngine.Random.seed = 7;
            DropData drop = new DropData(new[] { "1", "mk0003", "100", "mk0001", "0", "mk0002", "50" });
            int both = 0;
            for (int i = 0; i < 200; ++i)
            {
                List<string> won = drop.RollDrops();
                Check.Equal("mk0003", won[0]);
                Check.False(won.Contains("mk0001"));
                if (won.Count == 2)
                {
                    Check.Equal("mk0002", won[1]);
                    ++both;
                }
            }
            Check.True(both > 50 && both < 150, "the half chance won " + both + " of 200");
            Check.Throws<ArgumentException>(() => new DropData(new[] { "1", "a", "10", "b", "20", "a", "30" }));
        }

        public static void TestBooleansAndTheStarter()
        {
            string[] row = { "mk0001", "Mk 1", "0", "11", "21", "6", "TRUE" };
            Check.True(new MokritData(row).badge);
            row[6] = " True ";
            Check.True(new MokritData(row).badge);
            row[6] = "yes";
            Check.Throws<FormatException>(() => new MokritData(row));
            row[6] = "1";
            Check.Throws<FormatException>(() => new MokritData(row));
            row[3] = "";
            row[6] = "false";
            Check.Throws<FormatException>(() => new MokritData(row));
            row[3] = " -7 ";
            Check.Equal(-7, new MokritData(row).stat1);
            row[3] = "3000000000";
            Check.Throws<OverflowException>(() => new MokritData(row));

            StarterTable table = new StarterTable();
            Check.Equal("mk0001", table.GetStarterId());
            table.AddRow(new[] { "mk0042", "1" });
            Check.Equal("mk0001", table.GetStarterId());
            Check.Equal(1, table.entries["mk0042"]);
        }
    }
}
