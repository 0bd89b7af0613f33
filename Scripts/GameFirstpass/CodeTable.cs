using System.Collections.Generic;
using System.IO;
using KestoEngine;

// The scan-code table (creature name, code), read anew from the resources on every lookup.
public static class CodeTable
{
    public const string MissingText = "CodeTable: the code table is missing";

    public static TextAsset LoadText(string name)
    {
        return (TextAsset)Resources.Load(GameNames.TableFolder + name);
    }

    // Every row after the header, or null (logged) when the table is missing.
    public static List<CodePair> Load()
    {
        TextAsset asset = LoadText(GameNames.CodeTable);
        if (asset == null)
        {
            Debug.Log(MissingText);
            return null;
        }
        List<CodePair> list = new List<CodePair>();
        StringReader reader = new StringReader(asset.text);
        reader.ReadLine();
        while (reader.Peek() > -1)
        {
            string[] columns = reader.ReadLine().Split(',');
            CodePair pair = new CodePair();
            pair.name = columns[0];
            pair.code = columns[1];
            list.Add(pair);
        }
        reader.Close();
        return list;
    }

    public static bool ContainsCode(string code)
    {
        foreach (CodePair pair in Load())
        {
            Debug.Log(pair.code);
            if (string.Equals(pair.code, code, System.StringComparison.Ordinal))
                return true;
        }
        return false;
    }

    public static string FindName(string code)
    {
        foreach (CodePair pair in Load())
        {
            Debug.Log(pair.code);
            if (string.Equals(pair.code, code, System.StringComparison.Ordinal))
                return pair.name;
        }
        return "";
    }
}
