using System;
using System.IO;
using System.Runtime.InteropServices;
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

        // A write that fails part way leaves the old file as it was, and no temporary.
        public static void TestAFailedWriteKeepsTheOldFile()
        {
            string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
            try
            {
                SaveFileStore.WriteFile(Name, new byte[] { 4, 5 }, StorageFolder.Persistent);
                Check.Throws<NullReferenceException>(() => SaveFileStore.WriteFile(Name, null, StorageFolder.Persistent));
                Check.Equal("BAU=", Convert.ToBase64String(SaveFileStore.ReadFile(Name, StorageFolder.Persistent)));
                Check.False(File.Exists(path + SaveFileStore.TemporarySuffix));
            }
            finally { SaveFileStore.DeleteFile(Name, StorageFolder.Persistent); }
        }

        static void Remove(string path)
        {
            if (Directory.Exists(path))
                Directory.Delete(path, true);
            else if (File.Exists(path))
                File.Delete(path);
        }

        [DllImport("libc", SetLastError = true)]
        static extern int symlink(string target, string linkPath);

        // A link planted at the temporary's name is replaced by a new file, never written
        // through: what it points at keeps its bytes, and the save is written.
        public static void TestALinkAtTheTemporaryIsNotWrittenThrough()
        {
            string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
            string temporary = path + SaveFileStore.TemporarySuffix;
            string target = path + ".target";
            try
            {
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
                Directory.CreateDirectory(Path.GetDirectoryName(path));
                File.WriteAllBytes(target, new byte[] { 1, 2, 3 });
                Check.Equal(0, symlink(target, temporary), "the link is made");
                SaveFileStore.WriteFile(Name, new byte[] { 7 }, StorageFolder.Persistent);
                Check.Equal("AQID", Convert.ToBase64String(File.ReadAllBytes(target)), "the link's target is untouched");
                Check.Equal("Bw==", Convert.ToBase64String(SaveFileStore.ReadFile(Name, StorageFolder.Persistent)));
                Check.False(File.Exists(temporary));
            }
            finally
            {
                File.Delete(temporary);
                File.Delete(target);
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
            }
        }

        // A folder where the file or its temporary lies is moved aside (to the first free name),
        // with one warning each, and the file is written.
        public static void TestAFolderInTheWayIsMovedAside()
        {
            string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
            string temporary = path + SaveFileStore.TemporarySuffix;
            string[] made = { path, temporary, path + SaveFileStore.AsideSuffix, temporary + SaveFileStore.AsideSuffix,
                path + SaveFileStore.AsideSuffix + ".1" };
            try
            {
                string[] cases = { temporary, path };
                foreach (string folder in cases)
                {
                    SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
                    Directory.CreateDirectory(Path.Combine(folder, "inside"));
                    LogProbe.Clear();
                    SaveFileStore.WriteFile(Name, new byte[] { 7 }, StorageFolder.Persistent);
                    Check.Equal("Bw==", Convert.ToBase64String(SaveFileStore.ReadFile(Name, StorageFolder.Persistent)), folder);
                    Check.Equal(1, LogProbe.Count("SaveFileStore: "), folder);
                    Check.Equal(1, LogProbe.Count(Path.GetFileName(folder) + " is a folder; it was moved to " + Path.GetFileName(folder) + SaveFileStore.AsideSuffix), folder);
                    Check.True(Directory.Exists(Path.Combine(folder + SaveFileStore.AsideSuffix, "inside")), folder + ": kept");
                    Check.False(Directory.Exists(folder), folder);
                }
                // A folder as the file, whose aside name is taken: the next free one.
                SaveFileStore.DeleteFile(Name, StorageFolder.Persistent);
                Directory.CreateDirectory(path);
                Check.True(SaveFileStore.IsFolder(Name, StorageFolder.Persistent));
                Check.False(SaveFileStore.FileExists(Name, StorageFolder.Persistent));
                SaveFileStore.MoveAside(Name, StorageFolder.Persistent);
                Check.True(Directory.Exists(path + SaveFileStore.AsideSuffix + ".1"));
                Check.False(SaveFileStore.IsFolder(Name, StorageFolder.Persistent));
            }
            finally
            {
                foreach (string name in made)
                    Remove(name);
            }
        }

        // Up to the limit a file is read whole; above it, nothing is read.
        public static void TestAFileAboveTheLimitIsNotRead()
        {
            string path = SaveFileStore.GetFilePath(Name, StorageFolder.Persistent);
            try
            {
                SaveFileStore.WriteFile(Name, new byte[SaveFileStore.MaxFileBytes], StorageFolder.Persistent);
                Check.Equal(SaveFileStore.MaxFileBytes, SaveFileStore.ReadFile(Name, StorageFolder.Persistent).LongLength);
                using (FileStream stream = new FileStream(path, FileMode.Append))
                    stream.WriteByte(1);
                IOException refused = null;
                try { SaveFileStore.ReadFile(Name, StorageFolder.Persistent); }
                catch (IOException e) { refused = e; }
                Check.True(refused != null, "refused");
                Check.Equal(Name + ".Persistent holds 4194305 bytes, more than 4194304", refused.Message.Substring("SaveFileStore: ".Length));
            }
            finally { SaveFileStore.DeleteFile(Name, StorageFolder.Persistent); }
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
