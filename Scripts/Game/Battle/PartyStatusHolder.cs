using KestoEngine;

// Keeps a party status built from text fields; filled by message.
public class PartyStatusHolder : MonoBehaviour
{
    public PartyStatus status;

    public void SetFromFields(string[] fields)
    {
        status = new PartyStatus(fields);
    }

    void Start()
    {
    }
}
