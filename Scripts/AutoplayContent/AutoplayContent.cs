using KestoEngine;

// The autoplay build's addition to the game's content: the driver's object in the start-up scene,
// the seed saves its scenarios start from, and the script assets it adds by type.
public static partial class GameContent
{
    static partial void AddDriver(ContentBuilder content)
    {
        content.TextResource(AutoplayGameState.SeedSaveResource, "SeedSave.txt");
        content.TextResource(AutoplayParty.SeedSaveResource, "PartySeedSave.txt");
        GameObject driver = new GameObject("Autoplay");
        driver.AddComponent<AutoplayGameState>();
        driver.AddComponent<AutoplayScreens>();
        driver.AddComponent<AutoplayShowcase>();
        driver.AddComponent<AutoplayInventory>();
        // The debug build is also played by a person: its driver waits for a scenario.
        driver.AddComponent<Autoplay>().idleWhenUnasked = content.Option("debugmode") == "1";
        driver.AddComponent<AutoplayQuest>();
        driver.AddComponent<AutoplayParty>();
        driver.AddComponent<AutoplaySettings>();
        driver.AddComponent<AutoplayHelp>();
        driver.AddComponent<AutoplayDebug>();
        driver.AddComponent<AutoplayViewer>();
        driver.AddComponent<AutoplayBattle>();
        driver.AddComponent<AutoplayScan>();
        driver.AddComponent<AutoplayGame>();
        driver.AddComponent<AutoplayClicks>();
        driver.AddComponent<AutoplayFusion>();
        driver.AddComponent<AutoplayHold>();
        driver.AddComponent<AutoplayLastStage>();
        driver.AddComponent<AutoplayHits>();
        driver.AddComponent<AutoplayWaves>();
        driver.AddComponent<AutoplaySounds>();
        // The probe is added to scene objects while the game runs: its script asset is stored.
        var holder = new GameObject("AutoplayScriptAssets");
        holder.AddComponent<AutoplayPageProbe>();
        Object.DestroyImmediate(holder);
    }
}
