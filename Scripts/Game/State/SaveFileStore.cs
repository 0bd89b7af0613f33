using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using KestoEngine;

// Whole files in the persistent-data or temporary-cache folder, and the save's cipher.
// One key and IV for every install, from the settings, and no integrity check: this hides the
// save from casual reading and editing; it is obfuscation, not protection.
public static class SaveFileStore
{
    public const string TemporarySuffix = ".tmp";
    public const string AsideSuffix = ".unreadable";
    // A file larger than this is not read: no save of the game comes near it.
    public const long MaxFileBytes = 4L * 1024 * 1024;
    public const string TooLargeFormat = "SaveFileStore: {0} holds {1} bytes, more than {2}";
    public const string FolderAsideFormat = "SaveFileStore: {0} is a folder; it was moved to {1}";
    public const string FolderStaysFormat = "SaveFileStore: {0} is a folder that cannot be moved; the file is written through {1}";

    public static string passPhrase;
    public static string keyDerivationSalt;

    static SaveFileStore()
    {
        passPhrase = GameSettings.savePassPhrase;
        keyDerivationSalt = GameSettings.saveSalt;
    }

    public static string GetFilePath(string name, StorageFolder folder)
    {
        string root = folder == StorageFolder.Persistent ? Application.persistentDataPath : Application.temporaryCachePath;
        string extension = Enum.IsDefined(typeof(StorageFolder), folder) ? folder.ToString() : "";
        return root + Path.DirectorySeparatorChar + name + "." + extension;
    }

    // A file above MaxFileBytes raises an IOException before anything of it is read.
    public static byte[] ReadFile(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        ScriptLog.Log(path);
        if (!File.Exists(path))
            return null;
        using (FileStream stream = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.Read))
        {
            long length = stream.Length;
            if (length > MaxFileBytes)
                throw new IOException(string.Format(System.Globalization.CultureInfo.InvariantCulture, TooLargeFormat,
                    Path.GetFileName(path), length, MaxFileBytes));
            byte[] data = new byte[length];
            int read = 0;
            while (read < data.Length)
            {
                int n = stream.Read(data, read, data.Length - read);
                if (n <= 0)
                    throw new EndOfStreamException(Path.GetFileName(path));
                read += n;
            }
            return data;
        }
    }

    public static bool IsFolder(string name, StorageFolder folder)
    {
        return Directory.Exists(GetFilePath(name, folder));
    }

    // Written to a new file beside it, flushed, then renamed over it: a failed write leaves the old file.
    // A folder where the file or its temporary should be is moved aside, with one warning.
    public static void WriteFile(string name, byte[] data, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        string temporary = path + TemporarySuffix;
        string directory = Path.GetDirectoryName(path);
        if (!string.IsNullOrEmpty(directory))
            Directory.CreateDirectory(directory);
        if (Directory.Exists(path))
            FolderAside(path, true);
        if (Directory.Exists(temporary))
        {
            try { FolderAside(temporary, true); }
            catch (Exception e)
            {
                if (!(e is IOException) && !(e is UnauthorizedAccessException))
                    throw;
                string beside = FreeName(temporary + ".");
                Debug.LogWarning(string.Format(System.Globalization.CultureInfo.InvariantCulture, FolderStaysFormat,
                    Path.GetFileName(temporary), Path.GetFileName(beside)));
                temporary = beside;
            }
        }
        try
        {
            // The temporary is made anew: whatever stands at its name (a file, or a link planted
            // there) is removed, never written through.
            File.Delete(temporary);
            using (FileStream stream = new FileStream(temporary, FileMode.CreateNew, FileAccess.Write, FileShare.None))
            {
                stream.Write(data, 0, data.Length);
                stream.Flush(true);
            }
            if (File.Exists(path))
                File.Replace(temporary, path, null);
            else
                File.Move(temporary, path);
        }
        finally
        {
            if (File.Exists(temporary))
                File.Delete(temporary);
        }
    }

    public static bool FileExists(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        ScriptLog.Log(path);
        return File.Exists(path);
    }

    public static void DeleteFile(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        if (File.Exists(path))
            File.Delete(path);
    }

    // Renames the file to its path plus AsideSuffix (replacing an older file kept there); a folder
    // there goes to the first free name from there (the caller says why).
    public static void MoveAside(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        if (Directory.Exists(path))
        {
            FolderAside(path, false);
            return;
        }
        if (!File.Exists(path))
            return;
        string aside = path + AsideSuffix;
        if (Directory.Exists(aside))
            aside = FreeName(aside + ".");
        else if (File.Exists(aside))
            File.Delete(aside);
        File.Move(path, aside);
    }

    static void FolderAside(string path, bool warn)
    {
        string aside = path + AsideSuffix;
        if (File.Exists(aside) || Directory.Exists(aside))
            aside = FreeName(aside + ".");
        Directory.Move(path, aside);
        if (warn)
            Debug.LogWarning(string.Format(System.Globalization.CultureInfo.InvariantCulture, FolderAsideFormat,
                Path.GetFileName(path), Path.GetFileName(aside)));
    }

    // The prefix and the first number that names nothing yet.
    static string FreeName(string prefix)
    {
        for (int i = 1; ; i++)
        {
            string candidate = prefix + i.ToString(System.Globalization.CultureInfo.InvariantCulture);
            if (!File.Exists(candidate) && !Directory.Exists(candidate))
                return candidate;
        }
    }

    // Key and IV from one PBKDF2 (HMAC-SHA1, 1000 iterations) stream: key first, IV next.
    public static void DeriveKeyAndIV(string passPhrase, int keyBits, out byte[] key, int blockBits, out byte[] iv)
    {
        byte[] salt = Encoding.UTF8.GetBytes(keyDerivationSalt);
        using (Rfc2898DeriveBytes stream = new Rfc2898DeriveBytes(Encoding.UTF8.GetBytes(passPhrase), salt, 1000))
        {
            key = stream.GetBytes(keyBits / 8);
            iv = stream.GetBytes(blockBits / 8);
        }
    }

    static RijndaelManaged MakeCipher()
    {
        RijndaelManaged cipher = new RijndaelManaged();
        cipher.BlockSize = 128;
        cipher.KeySize = 256;
        cipher.Mode = CipherMode.CBC;
        cipher.Padding = PaddingMode.PKCS7;
        byte[] key, iv;
        DeriveKeyAndIV(passPhrase, 256, out key, 128, out iv);
        cipher.Key = key;
        cipher.IV = iv;
        return cipher;
    }

    public static byte[] Encrypt(byte[] plain)
    {
        using (RijndaelManaged cipher = MakeCipher())
        using (ICryptoTransform encryptor = cipher.CreateEncryptor())
            return encryptor.TransformFinalBlock(plain, 0, plain.Length);
    }

    // A damaged text or another pass phrase raises a CryptographicException.
    public static byte[] Decrypt(byte[] cipherText)
    {
        using (RijndaelManaged cipher = MakeCipher())
        using (ICryptoTransform decryptor = cipher.CreateDecryptor())
            return decryptor.TransformFinalBlock(cipherText, 0, cipherText.Length);
    }
}
