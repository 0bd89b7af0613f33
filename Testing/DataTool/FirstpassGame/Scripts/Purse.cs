using KestoEngine;
// Adds up the coins of the scene.
public class Purse : MonoBehaviour
{
    void Start()
    {
        int total = 0;
        foreach (Coin coin in FindObjectsOfType(typeof(Coin)))
            total += coin.worth;
        Debug.Log("firstpass game: the purse holds " + total);
    }
}
