using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SaveFileStoreTests
    {
        static readonly string Name = "store-test-" + System.Diagnostics.Process.GetCurrentProcess().Id;

        public static void TestCipherSizesAndRoundTrips()
        {
            int[] sizes = { 0, 1, 15, 16, 17, 1000 };
            int[] cipherSizes = { 16, 16, 16, 32, 32, 1008 };
            for (int i = 0; i < sizes.Length; i++)
            {
                byte[] plain = new byte[sizes[i]];
                for (int b = 0; b < plain.Length; b++)
                    plain[b] = (byte)(b * 7 + 3);
                byte[] cipher = SaveFileStore.Encrypt(plain);
                Check.Equal(cipherSizes[i], cipher.Length, "size " + sizes[i]);
                Check.Equal(Convert.ToBase64String(plain), Convert.ToBase64String(SaveFileStore.Decrypt(cipher)));
            }
            Check.Equal(Convert.ToBase64String(SaveFileStore.Encrypt(new byte[5])), Convert.ToBase64String(SaveFileStore.Encrypt(new byte[5])),
                "one key and IV for every call");
        }

        // Key and IV are two reads of one stream: the same as its first 48 bytes.
        public static void TestKeyAndIVFollowOneStream()
        {
            byte[] key, iv;
            SaveFileStore.DeriveKeyAndIV("phrase", 256, out key, 128, out iv);
            Check.Equal(32, key.Length);
            Check.Equal(16, iv.Length);
            byte[] stream = new Rfc2898DeriveBytes(Encoding.UTF8.GetBytes("phrase"), Encoding.UTF8.GetBytes(SaveFileStore.keyDerivationSalt), 1000).GetBytes(48);
            byte[] both = new byte[48];
            Buffer.BlockCopy(key, 0, both, 0, 32);
            Buffer.BlockCopy(iv, 0, both, 32, 16);
            Check.Equal(Convert.ToBase64String(stream), Convert.ToBase64String(both));
        }

        public static void TestDamagedTextOrAnotherPhraseRaises()
        {
            byte[] cipher = SaveFileStore.Encrypt(Encoding.UTF8.GetBytes("{\"level\":1}"));
            byte[] cut = new byte[cipher.Length - 1];
            Buffer.BlockCopy(cipher, 0, cut, 0, cut.Length);
            Check.Throws<CryptographicException>(() => SaveFileStore.Decrypt(cut), "not whole blocks");
            string phrase = SaveFileStore.passPhrase;
            try
            {
                SaveFileStore.passPhrase = "another phrase";
                Check.Throws<CryptographicException>(() => SaveFileStore.Decrypt(cipher), "another pass phrase");
            }
            finally { SaveFileStore.passPhrase = phrase; }
        }

        public static void TestFilesByNameAndFolder()
        {
            byte[] data = { 1, 2, 3 };
            try
            {
                string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
                Check.Equal(Application.persistentDataPath + Path.DirectorySeparatorChar + Name + ".Persistent", path);
                Check.Equal(Application.temporaryCachePath + Path.DirectorySeparatorChar + Name + ".Cache",
                    SaveFileStore.GetFilePath(Name, StorageFolder.Cache));
                Check.True(SaveFileStore.GetFilePath(Name, (StorageFolder)7).EndsWith(Name + "."), "no member: no extension");
                SaveFileStore.WriteFile(Name, data, StorageFolder.Persistent);
                Check.True(SaveFileStore.FileExists(Name, StorageFolder.Persistent));
                Check.Equal("AQID", Convert.ToBase64String(SaveFileStore.ReadFile(Name, StorageFolder.Persistent)));
                Check.True(SaveFileStore.ReadFile(Name, StorageFolder.Cache) == null, "the other folder");
                // Replacing keeps no temporary file behind.
                SaveFileStore.WriteFile(Name, new byte[] { 9 }, StorageFolder.Persistent);
                Check.Equal(1, SaveFileStore.ReadFile(Name, StorageFolder.Persistent).Length);
                Check.False(File.Exists(path + SaveFileStore.TemporarySuffix));
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
                Check.False(SaveFileStore.FileExists(Name, StorageFolder.Persistent));
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
            }
            finally { SaveFileStore.DeleteFile(Name, StorageFolder.Persistent); }
        }

        // A write that fails part way leaves the old file as it was.
        public static void TestAFailedWriteKeepsTheOldFile()
        {
            string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
            string temporary = path + SaveFileStore.TemporarySuffix;
            try
            {
                SaveFileStore.WriteFile(Name, new byte[] { 4, 5 }, StorageFolder.Persistent);
                Directory.CreateDirectory(temporary);
                Check.Throws<Exception>(() => SaveFileStore.WriteFile(Name, new byte[] { 6 }, StorageFolder.Persistent));
                Check.Equal("BAU=", Convert.ToBase64String(SaveFileStore.ReadFile(Name, StorageFolder.Persistent)));
            }
            finally
            {
                if (Directory.Exists(temporary))
                    Directory.Delete(temporary);
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
            }
        }

        public static void TestPathsOnlyInTheGatedLog()
        {
            LogProbe.Clear();
            SaveFileStore.FileExists(Name, StorageFolder.Persistent);
            SaveFileStore.ReadFile(Name, StorageFolder.Persistent);
            Check.Equal(0, LogProbe.Count(Name), "switched off");
            ScriptLog.enabled = true;
            try
            {
                SaveFileStore.FileExists(Name, StorageFolder.Persistent);
                Check.Equal(1, LogProbe.Count(Name), "switched on");
            }
            finally { ScriptLog.enabled = false; }
        }
    }
}
