/*
 * Writes the starting inputs of PropertyListFuzzer and UserDefaultsFuzzer. The property lists come
 * from one dictionary put through WritePropertyList, plus malformed text given by hand. The
 * preferences come from a file that UserDefaults itself wrote to the temp folder, read back and
 * then stored whole and cut.
 */
#include "fuzz/seeds/ShellSeeds.h"

#include <string>
#include "fuzz/FuzzSupport.h"
#include "fuzz/seeds/SeedWriting.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Utilities/FileUtilities.h"

void ShellSeeds()
{
    using Platform::PlatformValue;
    PlatformValue list = PlatformValue::MakeArray({ PlatformValue::String(""), PlatformValue::MakeDictionary(), PlatformValue::Float(1.5f) });
    // Some values would show a lossy conversion: -9007199254740993 lies one past 2 to the 53rd,
    // which a double cannot hold, and 0.1 has no exact binary form.
    PlatformValue root = PlatformValue::MakeDictionary({
        { "name", PlatformValue::String("Kesto & <player>") },
        { "count", PlatformValue::Int64(-9007199254740993LL) },
        { "scale", PlatformValue::Double(0.1) },
        { "on", PlatformValue::Bool(true) },
        { "off", PlatformValue::Bool(false) },
        { "blob", PlatformValue::Data({ 0, 1, 2, 250, 255 }) },
        { "when", PlatformValue::Date(123456.5) },
        { "list", list },
    });
    const std::string text = Platform::WritePropertyList(root);
    PutText("PropertyListFuzzer", "every-type", text);
    PutText("PropertyListFuzzer", "cut", text.substr(0, text.size() / 2));
    PutText("PropertyListFuzzer", "deep", std::string(200, '<') + "array>");
    // Two numeric references are good (65 is A, hexadecimal 42 is B), one name is unknown, and
    // 99999999 lies beyond the last Unicode code point, 1114111.
    PutText("PropertyListFuzzer", "entities", "<plist><string>&lt;&#65;&#x42;&bogus;&#99999999;</string></plist>");

    const std::string path = FuzzTempFolder() + "/seed.plist";
    {
        // The block ends the life of defaults before its file is read.
        Platform::UserDefaults defaults(path);
        defaults.SetInteger("score", 12);
        defaults.SetFloat("volume", 0.5f);
        defaults.SetString("player", "name with \xC3\xA9");
        defaults.SetBool("sound", true);
        defaults.Synchronize();
    }
    EngineString stored;
    ReadStringFromFile(&stored, EngineString(path.c_str()));
    PutText("UserDefaultsFuzzer", "preferences", std::string(stored.c_str(), stored.size()));
    PutText("UserDefaultsFuzzer", "cut", std::string(stored.c_str(), stored.size() / 3));
    PutText("UserDefaultsFuzzer", "not-a-dictionary", "<plist><array><integer>1</integer></array></plist>");
}
