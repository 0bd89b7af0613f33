using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using KestoEngine;

namespace KestoEngineTests
{
    // The loader over text resources the test makes under the tables' folder.
    public static class DataTableLoaderTests
    {
        // The table alone among the resources (a second resource of a name would not replace it).
        static void Table(string name, string text)
        {
            UIKitTextAssets.DropResources();
            UIKitTextAssets.Make(GameNames.TableFolder + name, text, true);
        }

        const string Creatures = "id,name,kind,s1,s2,s3,badge\n" +
            "mk0001,Mk 1,0,11,21,6,true\n" +
            "mk0002,Mk 2,1,12,22,7,FALSE\n" +
            "mk0001,Mk 1 again,2,13,23,8,True\n";

        public static void TestListsKeepFileOrderAndFindTakesTheLastMatch()
        {
            try
            {
                Table(GameNames.CreatureTable, Creatures);
                List<MokritData> all = DataTableLoader.LoadMokritDataList();
                Check.Equal(3, all.Count);
                Check.Equal("mk0002", all[1].id);
                Check.False(all[1].badge);
                Check.Equal(22, all[1].stat2);
                MokritData found = DataTableLoader.FindMokritData("mk0001");
                Check.Equal("Mk 1 again", found.displayName);
                Check.Equal(2, found.kind);
                Check.True(found.badge);
                Check.True(DataTableLoader.FindMokritData("mk0003") == null);
                Check.True(DataTableLoader.FindMokritData("MK0001") == null, "keys are case-sensitive");
                // Fresh objects on every call: a caller's change is not seen by the next one.
                found.displayName = "changed";
                Check.Equal("Mk 1 again", DataTableLoader.FindMokritData("mk0001").displayName);
            }
            finally { UIKitTextAssets.DropResources(); }
        }

        public static void TestLineEndingsAndHeaderOnlyTables()
        {
            string[] texts = {
                "h\n1,Area,icon,2\n2,B,i,0\n",
                "h\r\n1,Area,icon,2\r\n2,B,i,0",
                "h\r1,Area,icon,2\r2,B,i,0\r",
            };
            try
            {
                foreach (string text in texts)
                {
                    Table(GameNames.AreaTable, text);
                    List<AreaData> areas = DataTableLoader.LoadAreaList();
                    Check.Equal(2, areas.Count, text);
                    Check.Equal("Area", areas[0].name);
                    Check.Equal(0, areas[1].markCount);
                }
                Table(GameNames.AreaTable, "id,name,icon,marks\n");
                Check.Equal(0, DataTableLoader.LoadAreaList().Count);
                Check.True(DataTableLoader.FindArea("1") == null);
                Table(GameNames.StarterTable, "name,n");
                Check.Equal(0, DataTableLoader.LoadStarterTable().entries.Count);
            }
            finally { UIKitTextAssets.DropResources(); }
        }

        public static void TestKeysAreTheExactColumnText()
        {
            try
            {
                Table(GameNames.AreaTable, "h\n01,Zero one,i,1\n");
                Check.True(DataTableLoader.FindArea("1") == null, "01 is not 1");
                Check.Equal(1, DataTableLoader.FindArea("01").id);
                Table(GameNames.LevelTitleTable, "h\n 3,Spaced\n03,Zero\n3,Three\n07,Seven\n");
                Check.Equal("Three", DataTableLoader.FindLevelTitle(3).title);
                Check.True(DataTableLoader.FindLevelTitle(7) == null, "07 is not 7");
            }
            finally { UIKitTextAssets.DropResources(); }
        }

        public static void TestTheTableFolderPrefixSelectsTheTables()
        {
            try
            {
                UIKitTextAssets.Make("Fixture/" + GameNames.LevelTable, "h\n1,5\n", true);
                DataTableLoader.tableFolderPrefix = "Fixture/";
                Check.Equal(5, DataTableLoader.LoadLevelList()[0].experience);
            }
            finally
            {
                DataTableLoader.tableFolderPrefix = GameNames.TableFolder;
                UIKitTextAssets.DropResources();
            }
            Check.True(DataTableLoader.LoadLevelList() == null);
        }

        public static void TestAMissingTableLogsOnceAndGivesNull()
        {
            LogProbe.Clear();
            Check.True(DataTableLoader.LoadMokritDataList() == null);
            Check.True(DataTableLoader.FindTurnData("t1") == null);
            Check.True(DataTableLoader.LoadStageEnemies("1") == null);
            Check.True(DataTableLoader.LoadStarterTable() == null);
            Check.Equal(4, LogProbe.Count(DataTableLoader.MissingTableText));
        }

        public static void TestAMalformedRowRaisesOnlyWhereItIsParsed()
        {
            try
            {
                // mk0002 lacks its badge column; mk0003's stat is no number.
                Table(GameNames.CreatureTable, "h\nmk0001,A,0,1,2,3,true\nmk0002,B,0,1,2,3\nmk0003,C,0,x,2,3,true\n");
                LogProbe.Clear();
                Check.Throws<IndexOutOfRangeException>(() => DataTableLoader.LoadMokritDataList());
                // The failing row is named in the log, then the error goes on to the caller.
                string second = string.Format(DataTableLoader.MalformedRowFormat, GameNames.CreatureTable, 2);
                Check.Equal(1, LogProbe.Count(second));
                Check.Equal("A", DataTableLoader.FindMokritData("mk0001").displayName);
                Check.Throws<IndexOutOfRangeException>(() => DataTableLoader.FindMokritData("mk0002"));
                Check.Throws<FormatException>(() => DataTableLoader.FindMokritData("mk0003"));
                Check.Equal(2, LogProbe.Count(second));
                Check.Equal(1, LogProbe.Count(string.Format(DataTableLoader.MalformedRowFormat, GameNames.CreatureTable, 3)));
                // An empty line is a row of one empty column.
                Table(GameNames.LevelTable, "h\n1,100\n\n2,300\n");
                Check.Throws<FormatException>(() => DataTableLoader.LoadLevelList());
                Table(GameNames.StageMarkTable, "h\n1,true,yes,false\n");
                Check.Throws<FormatException>(() => DataTableLoader.FindStageMarks("1"));
                Table(GameNames.StarterTable, "h\nmk0001,1\nmk0001,2\n");
                Check.Throws<ArgumentException>(() => DataTableLoader.LoadStarterTable());
            }
            finally { UIKitTextAssets.DropResources(); }
        }

        public static void TestStagesOfAnAreaAndTheirEnemies()
        {
            try
            {
                Table(GameNames.StageTable, "h\n0,1,2,10,0,a,,b\n1,1,3,20,1\n2,2,1,30,2,c\n");
                List<StageData> first = DataTableLoader.LoadStagesOfArea("1");
                Check.Equal(2, first.Count);
                Check.Equal(2, first[0].resourceNames.Count);
                Check.Equal(GameNames.StageResourcePrefix + "a", first[0].resourceNames[0]);
                Check.Equal(GameNames.StageResourcePrefix + "b", first[0].resourceNames[1]);
                Check.Equal(0, first[1].resourceNames.Count);
                Check.Equal(0, DataTableLoader.LoadStagesOfArea("3").Count);
                Check.Equal(30, DataTableLoader.FindStageData("2").experience);

                Table(GameNames.EnemyTable, "h\n1,mk0001:10:2:1:5:t1#mk0002:20:3:2:6:t2\n2,bad\n1,mk0003:30:4:3:7:t1\n");
                List<StageEnemyData> enemies = DataTableLoader.LoadStageEnemies("1");
                Check.Equal(3, enemies.Count);
                Check.Equal("mk0001", enemies[0].name);
                Check.Equal("mk0002", enemies[1].name);
                Check.Equal(3, enemies[1].attack);
                Check.Equal("mk0003", enemies[2].name);
                Check.Equal("t1", enemies[2].turnKey);
                Check.Throws<IndexOutOfRangeException>(() => DataTableLoader.LoadStageEnemies("2"));
                Check.Equal(0, DataTableLoader.LoadStageEnemies("9").Count);
            }
            finally { UIKitTextAssets.DropResources(); }
        }

        // Numbers read the same whatever the culture; culture is pinned back by the runner.
        public static void TestNumbersReadTheSameUnderEveryCulture()
        {
            try
            {
                Table(GameNames.TurnTable, "h\nt1,3,0,11,1.5,TRUE,2,5,0.25\n");
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.FusionTable, "h\nmk0030,mk0001:mk0002,3\nmk0031,,4\n", true);
                foreach (string name in new[] { "de-DE", "tr-TR", "" })
                {
                    Thread.CurrentThread.CurrentCulture = new CultureInfo(name);
                    TurnData turn = DataTableLoader.FindTurnData("t1");
                    Check.Same(1.5f, turn.lifetime, name);
                    Check.Same(0.25f, turn.moveValue, name);
                    Check.True(turn.moving, name);
                    Check.Equal(11, turn.lastCell, name);
                    VashFusionData fusion = DataTableLoader.FindVashFusionData("mk0030");
                    Check.Equal(2, fusion.partIds.Count, name);
                    Check.Equal("mk0002", fusion.partIds[1], name);
                    Check.Equal(3, fusion.number, name);
                    // An empty recipe is one empty id.
                    Check.Equal(1, DataTableLoader.FindVashFusionData("mk0031").partIds.Count, name);
                    Check.Equal("", DataTableLoader.FindVashFusionData("mk0031").partIds[0], name);
                }
            }
            finally { UIKitTextAssets.DropResources(); }
        }
    }
}
