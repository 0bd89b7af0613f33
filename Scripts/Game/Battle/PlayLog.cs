using System.Collections;
using KestoEngine;

// Tap statistics of the enemy being fought, sent as JSON once it is beaten.
public class PlayLog
{
    public const string DeviceSeparator = "/";
    public const string EnemyKeyKey = "enemy";
    public const string ShownCountKey = "shown";
    public const string TapCountKey = "taps";
    public const string FirstRatingKey = "great";
    public const string SecondRatingKey = "good";
    public const string ThirdRatingKey = "fair";
    public const string MissCountKey = "miss";
    public const string DeviceTextKey = "device";

    public string enemyKey;
    public string deviceText;
    public int shownCount;
    public int tapCount;
    public int firstRatingCount;
    public int secondRatingCount;
    public int thirdRatingCount;
    public int missCount;
    public bool sent;

    public string EnemyKey { get { return enemyKey; } set { enemyKey = value; } }
    public string DeviceText { get { return deviceText; } set { deviceText = value; } }
    public int ShownCount { get { return shownCount; } set { shownCount = value; } }
    public int TapCount { get { return tapCount; } set { tapCount = value; } }
    public int FirstRatingCount { get { return firstRatingCount; } set { firstRatingCount = value; } }
    public int SecondRatingCount { get { return secondRatingCount; } set { secondRatingCount = value; } }
    public int ThirdRatingCount { get { return thirdRatingCount; } set { thirdRatingCount = value; } }
    public int MissCount { get { return missCount; } set { missCount = value; } }
    public bool Sent { get { return sent; } set { sent = value; } }

    public PlayLog()
    {
        Reset();
    }

    public void Reset()
    {
        enemyKey = "";
        deviceText = SystemInfo.deviceModel + DeviceSeparator + SystemInfo.operatingSystem;
        shownCount = 0;
        tapCount = 0;
        firstRatingCount = 0;
        secondRatingCount = 0;
        thirdRatingCount = 0;
        missCount = 0;
        sent = false;
    }

    public string ToJson()
    {
        sent = true;
        Hashtable table = new Hashtable();
        table[EnemyKeyKey] = enemyKey;
        table[ShownCountKey] = shownCount;
        table[TapCountKey] = tapCount;
        table[FirstRatingKey] = firstRatingCount;
        table[SecondRatingKey] = secondRatingCount;
        table[ThirdRatingKey] = thirdRatingCount;
        table[MissCountKey] = missCount;
        table[DeviceTextKey] = deviceText;
        return JsonCodec.Encode(table);
    }
}
