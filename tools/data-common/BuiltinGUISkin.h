#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class Font;

// The built-in game skin "GameSkin/GameSkin.guiskin": a script object of the class GUISkin with
// its twenty styles over textures of its own ("GameSkin/..."), for the built-in resources file;
// with it the authorization dialog's script "UserAuthorizationDialog".
// The script fields are laid out here in the order the script field transfer reads them, so the
// sample writer needs no runtime.
void AddBuiltinGUISkin(std::vector<ObjectToWrite>& objects, Font* font);
// After the file was made from the objects: appends the skin's script fields to its data. Where
// a runtime bound the skin's class (the data tool), they replace the fields the behaviour wrote
// from its fresh instance.
bool AppendBuiltinGUISkinFields(SerializedFileContents& file, const char* pathName);

// The colours of the skin's textures, for the checks of the GUI sample frame: a one-texel
// frame around a flat centre.
struct BuiltinSkinColours
{
    uint8_t frame[4];
    uint8_t centre[4];
};
extern const BuiltinSkinColours kBuiltinBoxColours;
extern const BuiltinSkinColours kBuiltinButtonColours;
// The text field's normal and focused ("on") textures.
extern const BuiltinSkinColours kBuiltinTextFieldColours;
extern const BuiltinSkinColours kBuiltinTextFieldOnColours;
