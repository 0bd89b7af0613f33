#include "fuzz/seeds/StoredProductNameSeeds.h"

#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/PlayerSettings.h"

// Player settings as "mainData" holds them first: a plain name, one a folder cannot hold, and
// the settings cut short.
void StoredProductNameSeeds()
{
    const char* target = "StoredProductNameFuzzer";
    for (const char* name : { "Kesto Game Sample", "../evil/\x01name" })
    {
        PlayerSettings* settings = static_cast<PlayerSettings*>(Object::CreateByClassID(PlayerSettings::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        settings->productName = name;
        TestSerializedFile file = Store("mainData", { { settings, 1 } });
        DestroySingleObject(settings);
        Put(target, name[0] == '.' ? "unsafe-name" : "plain-name", BuildTestSerializedFile(file));
        if (name[0] != '.')
        {
            file.objects[0].data.resize(30);
            Put(target, "settings-cut-short", BuildTestSerializedFile(file));
        }
    }
}
