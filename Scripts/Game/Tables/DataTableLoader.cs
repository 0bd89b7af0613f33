using System.Collections.Generic;
using System.Globalization;
using System.IO;
using KestoEngine;

// The game's data tables: each operation reads its table from the resources when called and
// returns fresh records. A missing table logs one fixed line and gives null; a malformed row
// raises and nothing is returned.
public class DataTableLoader : MonoBehaviour
{
    public const string MissingTableText = "DataTableLoader: a data table is missing";
    // Logged before a malformed row's error goes on to the caller: the table and the row (1 is
    // the first after the header).
    public const string MalformedRowFormat = "DataTableLoader: row {1} of the table {0} is malformed";

    public static DataTableLoader instance;
    // The resource folder of the tables (a test fixture points it at tables of its own).
    public static string tableFolderPrefix = GameNames.TableFolder;
    // Where the data tool puts the fixture tables (`-option fixtures=1`).
    public const string FixtureTableFolder = "Fixture/";

    public static DataTableLoader GetDataTableLoader()
    {
        if (instance == null)
            instance = (DataTableLoader)Object.FindObjectOfType(typeof(DataTableLoader));
        return instance;
    }

    void Awake()
    {
        Object.DontDestroyOnLoad(gameObject);
    }

    void OnDestroy()
    {
        instance = null;
    }

    public static TextAsset LoadTextAsset(string tableName)
    {
        return (TextAsset)Resources.Load(tableFolderPrefix + tableName);
    }

    delegate void RowHandler(string[] columns);

    // Every row after the header, split on commas; false (logged) when the table is missing.
    static bool LoadCsvTable(string tableName, RowHandler handle)
    {
        TextAsset asset = LoadTextAsset(tableName);
        if (asset == null)
        {
            Debug.Log(MissingTableText);
            return false;
        }
        StringReader reader = new StringReader(asset.text);
        int row = 0;
        try
        {
            reader.ReadLine();
            while (reader.Peek() > -1)
            {
                ++row;
                handle(reader.ReadLine().Split(','));
            }
        }
        catch (System.Exception)
        {
            Debug.Log(string.Format(CultureInfo.InvariantCulture, MalformedRowFormat, tableName, row));
            throw;
        }
        finally
        {
            reader.Close();
        }
        return true;
    }

    static List<T> LoadList<T>(string tableName, System.Func<string[], T> make)
    {
        List<T> list = new List<T>();
        return LoadCsvTable(tableName, columns => list.Add(make(columns))) ? list : null;
    }

    // The record of the last row whose key column equals the key exactly.
    static T Find<T>(string tableName, string key, System.Func<string[], T> make) where T : class
    {
        T found = null;
        bool loaded = LoadCsvTable(tableName, columns =>
        {
            if (columns[0] == key)
                found = make(columns);
        });
        return loaded ? found : null;
    }

    public static List<MokritData> LoadMokritDataList() { return LoadList(GameNames.CreatureTable, c => new MokritData(c)); }
    public static List<MenuEntryData> LoadMenuEntryList() { return LoadList(GameNames.MenuTable, c => new MenuEntryData(c)); }
    public static List<AreaData> LoadAreaList() { return LoadList(GameNames.AreaTable, c => new AreaData(c)); }
    public static List<HelpPageData> LoadHelpPageList() { return LoadList(GameNames.HelpTable, c => new HelpPageData(c)); }
    public static List<VashFusionData> LoadVashFusionDataList() { return LoadList(GameNames.FusionTable, c => new VashFusionData(c)); }
    public static List<ObtainNoteData> LoadObtainNoteList() { return LoadList(GameNames.ObtainNoteTable, c => new ObtainNoteData(c)); }
    public static List<LevelData> LoadLevelList() { return LoadList(GameNames.LevelTable, c => new LevelData(c)); }

    public static List<StageData> LoadStagesOfArea(string areaId)
    {
        List<StageData> list = new List<StageData>();
        bool loaded = LoadCsvTable(GameNames.StageTable, columns =>
        {
            if (columns[1] == areaId)
                list.Add(new StageData(columns));
        });
        return loaded ? list : null;
    }

    public static List<StageEnemyData> LoadStageEnemies(string stageKey)
    {
        List<StageEnemyData> list = new List<StageEnemyData>();
        bool loaded = LoadCsvTable(GameNames.EnemyTable, columns =>
        {
            if (columns[0] != stageKey)
                return;
            foreach (string entry in columns[1].Split('#'))
                list.Add(new StageEnemyData(entry.Split(':')));
        });
        return loaded ? list : null;
    }

    // The creature table's rows by id, from one read of the table; null when it is missing.
    public static MokritIndex LoadMokritIndex()
    {
        MokritIndex index = new MokritIndex();
        return LoadCsvTable(GameNames.CreatureTable, index.AddRow) ? index : null;
    }

    // The key column of every stage row; null when the table is missing.
    public static HashSet<string> LoadStageKeys()
    {
        HashSet<string> keys = new HashSet<string>();
        return LoadCsvTable(GameNames.StageTable, columns => keys.Add(columns[0])) ? keys : null;
    }

    // The road's last stage: the highest stage number of the table (a smaller game than the full
    // one ends there); the full game's last when the table is missing or holds no stage.
    public static int LastStage()
    {
        int last = -1;
        bool loaded = LoadCsvTable(GameNames.StageTable, columns =>
        {
            int number;
            if (int.TryParse(columns[0], NumberStyles.Integer, CultureInfo.InvariantCulture, out number) && number > last)
                last = number;
        });
        return loaded && last >= 0 ? last : ScreenMetrics.lastStage;
    }

    public static AreaData FindArea(string key) { return Find(GameNames.AreaTable, key, c => new AreaData(c)); }
    public static StageData FindStageData(string key) { return Find(GameNames.StageTable, key, c => new StageData(c)); }
    public static MokritData FindMokritData(string id) { return Find(GameNames.CreatureTable, id, c => new MokritData(c)); }
    public static HelpPageData FindHelpPage(string key) { return Find(GameNames.HelpTable, key, c => new HelpPageData(c)); }
    public static VashFusionData FindVashFusionData(string id) { return Find(GameNames.FusionTable, id, c => new VashFusionData(c)); }
    public static ObtainNoteData FindObtainNote(string id) { return Find(GameNames.ObtainNoteTable, id, c => new ObtainNoteData(c)); }
    public static TurnData FindTurnData(string key) { return Find(GameNames.TurnTable, key, c => new TurnData(c)); }
    public static MarkerOdds FindMarkerOdds(string stageKey) { return Find(GameNames.MarkerOddsTable, stageKey, c => new MarkerOdds(c)); }
    public static DropData FindDrop(string stageKey) { return Find(GameNames.DropTable, stageKey, c => new DropData(c)); }
    public static StageMarkData FindStageMarks(string stageKey) { return Find(GameNames.StageMarkTable, stageKey, c => new StageMarkData(c)); }

    public static LevelTitleData FindLevelTitle(int level)
    {
        return Find(GameNames.LevelTitleTable, level.ToString(CultureInfo.InvariantCulture), c => new LevelTitleData(c));
    }

    public static StarterTable LoadStarterTable()
    {
        StarterTable table = new StarterTable();
        return LoadCsvTable(GameNames.StarterTable, columns => table.AddRow(columns)) ? table : null;
    }
}
