using KestoEngine;

// The game sample's start-up scene: the UI root with its two layout roots, the scene switcher,
// the data table loader with the tables as resources, and the autoplay driver.
public static class GameContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Kesto Game Sample";
        content.Settings.screenWidth = 640;
        content.Settings.screenHeight = 960;
        content.Settings.layers[0] = "UI";
        content.TextResources(GameNames.TableFolder, "Tables");
        // Tables of their own for the tests, under their own folder.
        if (content.Option("fixtures") == "1")
            content.TextResources(DataTableLoader.FixtureTableFolder, "Fixtures");
        GameStateContent.AddSettings(content);

        content.Scene("Main");
        GameObject root = new GameObject(GameNames.UIRoot);
        new GameObject(GameNames.LayoutRootA).transform.parent = root.transform;
        new GameObject(GameNames.LayoutRootB).transform.parent = root.transform;
        SceneSwitcher switcher = new GameObject("SceneSwitcher").AddComponent<SceneSwitcher>();
        switcher.switchMode = 1;
        switcher.layoutIndex = 0;
        new GameObject("DataTableLoader").AddComponent<DataTableLoader>();
        GameStateContent.AddObjects();
        if (content.Option("autoplay") != "0")
        {
            GameObject driver = new GameObject("Autoplay");
            driver.AddComponent<AutoplayGameState>();
            driver.AddComponent<Autoplay>();
        }
    }
}
