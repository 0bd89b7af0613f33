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

    public static byte[] ReadFile(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        ScriptLog.Log(path);
        if (!File.Exists(path))
            return null;
        return File.ReadAllBytes(path);
    }

    // Written beside the file, flushed, then renamed over it: a failed write leaves the old file.
    public static void WriteFile(string name, byte[] data, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        string temporary = path + TemporarySuffix;
        string directory = Path.GetDirectoryName(path);
        if (!string.IsNullOrEmpty(directory))
            Directory.CreateDirectory(directory);
        try
        {
            using (FileStream stream = new FileStream(temporary, FileMode.Create, FileAccess.Write, FileShare.None))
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

    // Renames the file to its path plus AsideSuffix (replacing an older one kept there).
    public static void MoveAside(string name, StorageFolder folder)
    {
        string path = GetFilePath(name, folder);
        if (!File.Exists(path))
            return;
        string aside = path + AsideSuffix;
        if (File.Exists(aside))
            File.Delete(aside);
        File.Move(path, aside);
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
