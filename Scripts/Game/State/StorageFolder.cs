// Where a save file lies; the member's name is also the file's extension.
public enum StorageFolder
{
    Cache = 0,
    Persistent = 1,
}
