/*
 * Builds the game skin in two steps that share the static textures, skin and font.
 * AddBuiltinGUISkin makes one small texture per table row, then the script objects, and lists them
 * under fixed local IDs. Once a file has been made from that list, AppendBuiltinGUISkinFields
 * finds the skin by its ID and writes the font, the styles and the settings behind its data. The
 * styles come from a second table whose rows name textures by index, so the tables and the index
 * names have to change together.
 */
#include "tools/data-common/BuiltinGUISkin.h"

#include <cstdio>
#include <cstring>
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// Defined ahead of kTextures, which copies these four: initialisation within a file follows the
// order of definition. The header's extern declarations give them external linkage, which a const
// at namespace scope lacks by itself.
const BuiltinSkinColours kBuiltinBoxColours = { { 150, 150, 160, 255 }, { 48, 52, 64, 255 } };
const BuiltinSkinColours kBuiltinButtonColours = { { 200, 200, 210, 255 }, { 70, 90, 150, 255 } };
const BuiltinSkinColours kBuiltinTextFieldColours = { { 150, 150, 160, 255 }, { 25, 25, 30, 255 } };
const BuiltinSkinColours kBuiltinTextFieldOnColours = { { 200, 200, 230, 255 }, { 25, 25, 35, 255 } };

namespace
{
    // AppendBuiltinGUISkinFields searches the file for this ID, so it must be the one the skin was
    // listed under.
    const int32_t kSkinLocalID = 11000;
    // Row i of kTextures gets this plus i: the box in row 0 is 11001, the plain button in row 5 is
    // 11006 and the last row, 25, is 11026.
    const int32_t kFirstTextureLocalID = 11001;
    const int32_t kScriptLocalID = 12001;
    const int32_t kDialogScriptLocalID = 11999;
    const int kTextureSize = 8;

    // The textures in the order of their local IDs, from 11001.
    struct SkinTexture
    {
        const char* name;
        BuiltinSkinColours colours;
    };
    // The row order is bound twice, by the local IDs and by the index names below, so a row put in
    // the middle shifts both for the rows after it. The frame colour comes first, then the centre.
    const SkinTexture kTextures[] = {
        { "GameSkin/box.png", kBuiltinBoxColours },
        { "GameSkin/button active.png", { { 200, 200, 210, 255 }, { 40, 55, 110, 255 } } },
        { "GameSkin/button hover.png", { { 230, 230, 240, 255 }, { 90, 115, 185, 255 } } },
        { "GameSkin/button on hover.png", { { 230, 240, 230, 255 }, { 90, 170, 100, 255 } } },
        { "GameSkin/button on.png", { { 200, 210, 200, 255 }, { 70, 140, 80, 255 } } },
        { "GameSkin/button.png", kBuiltinButtonColours },
        { "GameSkin/horizontal scrollbar thumb.png", { { 190, 190, 190, 255 }, { 120, 120, 130, 255 } } },
        { "GameSkin/horizontal scrollbar.png", { { 90, 90, 95, 255 }, { 40, 40, 45, 255 } } },
        { "GameSkin/horizontalslider.png", { { 90, 90, 95, 255 }, { 30, 30, 35, 255 } } },
        { "GameSkin/slider thumb active.png", { { 220, 220, 220, 255 }, { 120, 120, 160, 255 } } },
        { "GameSkin/slider thumb.png", { { 200, 200, 200, 255 }, { 150, 150, 160, 255 } } },
        { "GameSkin/slidert humb hover.png", { { 240, 240, 240, 255 }, { 180, 180, 190, 255 } } },
        { "GameSkin/toggle active.png", { { 200, 200, 210, 255 }, { 40, 40, 50, 255 } } },
        { "GameSkin/toggle hover.png", { { 230, 230, 240, 255 }, { 70, 70, 80, 255 } } },
        { "GameSkin/toggle on hover.png", { { 230, 240, 230, 255 }, { 110, 190, 110, 255 } } },
        { "GameSkin/toggle on.png", { { 200, 210, 200, 255 }, { 90, 170, 90, 255 } } },
        { "GameSkin/toggle on active.png", { { 200, 210, 200, 255 }, { 60, 120, 60, 255 } } },
        { "GameSkin/toggle.png", { { 200, 200, 210, 255 }, { 55, 55, 65, 255 } } },
        { "GameSkin/vertical scrollbar thumb.png", { { 190, 190, 190, 255 }, { 120, 120, 130, 255 } } },
        { "GameSkin/vertical scrollbar.png", { { 90, 90, 95, 255 }, { 40, 40, 45, 255 } } },
        { "GameSkin/verticalslider.png", { { 90, 90, 95, 255 }, { 30, 30, 35, 255 } } },
        { "GameSkin/window on.png", { { 170, 170, 180, 255 }, { 60, 62, 72, 255 } } },
        { "GameSkin/window.png", { { 140, 140, 150, 255 }, { 50, 52, 60, 255 } } },
        { "GameSkin/textfield.png", kBuiltinTextFieldColours },
        { "GameSkin/textfield on.png", kBuiltinTextFieldOnColours },
        { "GameSkin/textfield hover.png", { { 180, 180, 190, 255 }, { 30, 30, 36, 255 } } },
    };
    const int kTextureCount = int(sizeof(kTextures) / sizeof(kTextures[0]));
    // A changed row count stops the build here, before the loop over kTextureCount could run past
    // s_Textures, whose size of 26 is written by hand.
    static_assert(sizeof(kTextures) / sizeof(kTextures[0]) == 26, "the resource table names 26 skin textures");

    // Indexes into kTextures.
    enum
    {
        // Counts up from 0 in step with the rows of kTextures: kBox is 0, kButton 5 and
        // kTextFieldHover 25.
        kBox, kButtonActive, kButtonHover, kButtonOnHover, kButtonOn, kButton, kHScrollbarThumb, kHScrollbar, kHSlider,
        kSliderThumbActive, kSliderThumb, kSliderThumbHover, kToggleActive, kToggleHover, kToggleOnHover, kToggleOn,
        kToggleOnActive, kToggle, kVScrollbarThumb, kVScrollbar, kVSlider, kWindowOn, kWindow, kTextField, kTextFieldOn,
        kTextFieldHover, kNone = -1
    };

    // Filled by AddBuiltinGUISkin and read when the styles are written. An entry is null when its
    // texture could not be made, and the styles that use it then get no background.
    Texture2D* s_Textures[26] = {};
    MonoBehaviour* s_Skin = nullptr;
    Font* s_Font = nullptr;

    // The windows' textures hold the authorization dialog's border of (8, 8, 18, 8); the others
    // are 8 x 8.
    int TextureSizeFor(const char* name)
    {
        // The 15 characters compared are the whole of "GameSkin/window", so the plain and the "on"
        // window both match. The dialog's top and bottom borders take 18 + 8 = 26 rows, which fit
        // in 32 but not in 8.
        return strncmp(name, "GameSkin/window", 15) == 0 ? 32 : kTextureSize;
    }

    Texture2D* MakeTexture(const SkinTexture& entry)
    {
        const int size = TextureSizeFor(entry.name);
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (texture == nullptr || !texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0))
            return nullptr;
        texture->SetName(entry.name);
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The frame is one texel wide: an 8 x 8 texture has 28 frame texels around a 6 x 6
                // centre, a 32 x 32 one has 124 around 30 x 30.
                const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                // Four bytes a texel, rows packed without gaps: in an 8 x 8 texture the texel at x
                // 3, y 2 starts at byte (2 * 8 + 3) * 4 = 76.
                memcpy(pixels + (y * size + x) * 4, edge ? entry.colours.frame : entry.colours.centre, 4);
            }
        return texture;
    }

    PPtr<Texture2D> Background(int index)
    {
        // kNone is tested first because -1 must not index the array.
        return index == kNone || s_Textures[index] == nullptr ? PPtr<Texture2D>() : PPtr<Texture2D>(s_Textures[index]);
    }

    // One built-in style: its looks by state (normal, hover, active, focused, on normal, on
    // hover, on active, on focused) and its layout.
    struct StyleLook
    {
        const char* field;
        // Indexes into kTextures, or kNone. MakeStyle gives entry i to GetStyleState(i), so the
        // order has to be that of the engine's states.
        int states[8];
        // One grey level, used for red, green and blue of the text in each state.
        float text;
        RectOffset border, margin, padding;
        int alignment;
        bool wordWrap;
        int clipping;
        float fixedWidth, fixedHeight;
        bool stretchWidth;
    };
    // Placed before kStyles, whose rows copy it while the table is initialised.
    const RectOffset kNoOffset(0, 0, 0, 0);
    // A window's title bar: the padding above its contents, into which its title is moved.
    const int kWindowTitleHeight = 40;
    // The rows are written to the file in this order, so moving one changes which field its data
    // lands in. The fourth state is focused and the fifth on normal: the text fields show their
    // "on" texture in both. The button has one texture for active and on active.
    const StyleLook kStyles[] = {
        { "m_box", { kBox, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.9f, RectOffset(3, 3, 3, 3), RectOffset(4, 4, 4, 4),
            RectOffset(4, 4, 4, 4), 1, false, 0, 0, 0, true },
        { "m_button", { kButton, kButtonHover, kButtonActive, kNone, kButtonOn, kButtonOnHover, kButtonActive, kNone }, 0.95f,
            RectOffset(3, 3, 3, 3), RectOffset(4, 4, 4, 4), RectOffset(6, 6, 3, 3), 4, false, 0, 0, 0, true },
        { "m_toggle", { kToggle, kToggleHover, kToggleActive, kNone, kToggleOn, kToggleOnHover, kToggleOnActive, kNone }, 0.9f,
            RectOffset(3, 3, 3, 3), RectOffset(4, 4, 4, 4), RectOffset(16, 0, 3, 0), 0, false, 0, 0, 0, true },
        { "m_label", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.9f, kNoOffset, RectOffset(4, 4, 4, 4),
            RectOffset(3, 3, 3, 3), 0, true, 0, 0, 0, true },
        { "m_textField", { kTextField, kTextFieldHover, kNone, kTextFieldOn, kTextFieldOn, kNone, kNone, kNone }, 0.9f,
            RectOffset(3, 3, 3, 3), RectOffset(4, 4, 4, 4), RectOffset(3, 3, 3, 3), 0, false, 1, 0, 0, true },
        { "m_textArea", { kTextField, kTextFieldHover, kNone, kTextFieldOn, kTextFieldOn, kNone, kNone, kNone }, 0.9f,
            RectOffset(3, 3, 3, 3), RectOffset(4, 4, 4, 4), RectOffset(3, 3, 3, 3), 0, true, 1, 0, 0, true },
        { "m_window", { kWindow, kNone, kNone, kNone, kWindowOn, kNone, kNone, kNone }, 0.9f, RectOffset(3, 3, 3, 3),
            kNoOffset, RectOffset(8, 8, kWindowTitleHeight, 8), 1, false, 0, 0, 0, true },
        { "m_horizontalSlider", { kHSlider, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, RectOffset(3, 3, 3, 3),
            RectOffset(4, 4, 4, 4), RectOffset(-1, -1, 0, 0), 0, false, 0, 0, 12, true },
        { "m_horizontalSliderThumb", { kSliderThumb, kSliderThumbHover, kSliderThumbActive, kNone, kNone, kNone, kNone, kNone }, 0.0f,
            RectOffset(3, 3, 3, 3), kNoOffset, kNoOffset, 0, false, 0, 10, 12, true },
        { "m_verticalSlider", { kVSlider, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, RectOffset(3, 3, 3, 3),
            RectOffset(4, 4, 4, 4), RectOffset(0, 0, -1, -1), 0, false, 0, 12, 0, false },
        { "m_verticalSliderThumb", { kSliderThumb, kSliderThumbHover, kSliderThumbActive, kNone, kNone, kNone, kNone, kNone }, 0.0f,
            RectOffset(3, 3, 3, 3), kNoOffset, kNoOffset, 0, false, 0, 12, 10, false },
        { "m_horizontalScrollbar", { kHScrollbar, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, RectOffset(3, 3, 3, 3),
            RectOffset(4, 4, 1, 4), RectOffset(-1, -1, 0, 0), 0, false, 0, 0, 15, true },
        { "m_horizontalScrollbarThumb", { kHScrollbarThumb, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f,
            RectOffset(3, 3, 3, 3), kNoOffset, RectOffset(6, 6, 0, 0), 0, false, 0, 0, 13, true },
        { "m_horizontalScrollbarLeftButton", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, kNoOffset, kNoOffset,
            kNoOffset, 0, false, 0, 0, 0, true },
        { "m_horizontalScrollbarRightButton", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, kNoOffset, kNoOffset,
            kNoOffset, 0, false, 0, 0, 0, true },
        { "m_verticalScrollbar", { kVScrollbar, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, RectOffset(3, 3, 3, 3),
            RectOffset(1, 4, 4, 4), RectOffset(0, 0, -1, -1), 0, false, 0, 15, 0, false },
        { "m_verticalScrollbarThumb", { kVScrollbarThumb, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f,
            RectOffset(3, 3, 3, 3), kNoOffset, RectOffset(0, 0, 6, 6), 0, false, 0, 15, 0, false },
        { "m_verticalScrollbarUpButton", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, kNoOffset, kNoOffset,
            kNoOffset, 0, false, 0, 0, 0, true },
        { "m_verticalScrollbarDownButton", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, kNoOffset, kNoOffset,
            kNoOffset, 0, false, 0, 0, 0, true },
        { "m_ScrollView", { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone }, 0.0f, kNoOffset, kNoOffset, kNoOffset, 0,
            false, 0, 0, 0, true },
    };
    // No count is written in front of the styles, so one too many or too few would shift
    // everything that follows them in the data.
    static_assert(sizeof(kStyles) / sizeof(kStyles[0]) == 20, "twenty built-in styles");

    // What a row does not cover, such as the content offset, stays as GUIStyle's constructor
    // leaves it.
    GUIStyle MakeStyle(const StyleLook& look)
    {
        GUIStyle style;
        for (int i = 0; i < kGUIStyleStateCount; ++i)
        {
            GUIStyleState& state = *style.GetStyleState(i);
            state.background = Background(look.states[i]);
            state.textColor = ColorRGBA(look.text, look.text, look.text, 1.0f);
        }
        style.m_Border = look.border;
        style.m_Margin = look.margin;
        style.m_Padding = look.padding;
        style.m_Alignment = look.alignment;
        style.m_WordWrap = look.wordWrap;
        style.m_TextClipping = look.clipping;
        style.m_FixedWidth = look.fixedWidth;
        style.m_FixedHeight = look.fixedHeight;
        style.m_StretchWidth = look.stretchWidth;
        return style;
    }

    // Cuts the script fields the behaviour's own transfer wrote (none without a bound class)
    // from the end of its data.
    bool DropBehaviourScriptFields(MonoBehaviour& behaviour, SerializedFileObject& object)
    {
        // The length to cut is found by writing the same fields again into a scratch buffer and
        // counting the bytes. This relies on the fields being last in the object's data and on
        // both writes being equally long: of 300 bytes with 220 of fields, 80 remain.
        ScriptFieldTransfer context;
        // Without script fields to transfer there is nothing to cut, which counts as success.
        if (!PrepareBehaviourScriptTransfer(behaviour, context))
            return true;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer(kReadWriteFromSerializedFile, kNoTargetPlatform);
        transfer.GetCachedWriter().InitWrite(sink);
        TransferScriptFields(context, transfer);
        const size_t written = transfer.GetCachedWriter().GetPosition();
        // The position must agree with the bytes that reached the buffer, or the count means
        // nothing. The last test keeps the unsigned subtraction below from wrapping round.
        if (!transfer.GetCachedWriter().CompleteWriting() || bytes.size() != written || written > object.data.size())
            return false;
        object.data.resize(object.data.size() - written);
        return true;
    }

    // Four whole floats in the order r, g, b, a keep the alignment, so no Align call follows.
    void WriteColour(BinaryWriteTransfer& transfer, float r, float g, float b, float a)
    {
        float values[4] = { r, g, b, a };
        for (float& value : values)
            transfer.TransferBasicData(value);
    }

    void WriteBool(BinaryWriteTransfer& transfer, bool value)
    {
        // One byte, then padding to the next multiple of 4: a bool at offset 40 is followed by the
        // next value at 44.
        uint8_t byte = value ? 1 : 0;
        transfer.TransferBasicData(byte);
        transfer.Align();
    }
}

void AddBuiltinGUISkin(std::vector<ObjectToWrite>& objects, Font* font)
{
    // Only remembered here and not added to the list; it is written as the skin's first field
    // later, so the font must still exist then.
    s_Font = font;
    for (int i = 0; i < kTextureCount; ++i)
    {
        s_Textures[i] = MakeTexture(kTextures[i]);
        // The ID comes from the row and not from the list's length, so a texture that fails leaves
        // a gap and the others keep their IDs.
        if (s_Textures[i] != nullptr)
            objects.push_back({ s_Textures[i], kFirstTextureLocalID + i });
    }
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    s_Skin = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // The textures stay listed. Without a skin the later append has nothing to do and succeeds;
    // with a skin but no script it finds no entry of the skin's ID and fails.
    if (script == nullptr || s_Skin == nullptr)
        return;
    script->Reset();
    script->SetName("GUISkin");
    // Class, namespace and assembly, in that order, set before the skin is given the script, so
    // that the script already names its class when it is attached.
    script->SetNames(EngineString("GUISkin"), EngineString("KestoEngine"), EngineString("KestoEngine.dll"));
    s_Skin->Reset();
    s_Skin->SetScript(PPtr<MonoScript>(script));
    s_Skin->SetName("GameSkin");
    objects.push_back({ script, kScriptLocalID });
    objects.push_back({ s_Skin, kSkinLocalID });

    // The authorization dialog's script (its icon is one of the built-in textures).
    MonoScript* dialog = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // Not tied to the skin, whose entries are already in the list and stay there if this object
    // cannot be made.
    if (dialog != nullptr)
    {
        dialog->Reset();
        dialog->SetName("UserAuthorizationDialog");
        dialog->SetNames(EngineString("UserAuthorizationDialog"), EngineString("KestoEngine"), EngineString("KestoEngine.dll"));
        objects.push_back({ dialog, kDialogScriptLocalID });
    }
}

bool AppendBuiltinGUISkinFields(SerializedFileContents& file, const char* pathName)
{
    // No skin was made, so there is nothing to fill and the file stands as it is.
    if (s_Skin == nullptr)
        return true;
    // Points into file.objects until the end of the method, so nothing may add to that vector in
    // between. It stays null when no object has the ID.
    SerializedFileObject* skin = nullptr;
    for (SerializedFileObject& object : file.objects)
        if (object.localID == kSkinLocalID)
            skin = &object;
    PersistentManager& manager = GetPersistentManager();
    // Stays pushed for both the measuring write and the real one; the two ways out below each pop
    // it.
    manager.PushLoadingFile(manager.InsertPathName(pathName, true));
    // With a scripting runtime (the data tool) the skin's class is bound and the behaviour has
    // already written its instance's fields, a fresh GUISkin's: the game skin's take their place.
    if (skin != nullptr && !DropBehaviourScriptFields(*s_Skin, *skin))
        skin = nullptr;
    // The fields' alignment counts from the object's start.
    if (skin == nullptr || skin->data.size() % 4 != 0)
    {
        // Reached when the file has no skin object, when its old fields could not be cut, or when
        // its size is no multiple of 4. The new fields are aligned from the start of their own
        // buffer, so behind 82 bytes each would sit 2 bytes off.
        manager.PopLoadingFile();
        fprintf(stderr, "built-in resources: the game skin's data cannot take its fields\n");
        return false;
    }

    // The fields go to a buffer of their own first, so a write that fails halfway adds nothing to
    // the skin's data.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(kReadWriteFromSerializedFile, kNoTargetPlatform);
    transfer.GetCachedWriter().InitWrite(sink);
    // GUISkin's fields: the font, the twenty styles, the custom styles, the settings.
    PPtr<Font> font(s_Font);
    transfer.Transfer(font, "m_Font");
    for (const StyleLook& look : kStyles)
    {
        GUIStyle style = MakeStyle(look);
        // The title is drawn from where the padding ends, so it is moved back up: 2 - 40 = -38,
        // which puts it 2 below the window's top edge.
        if (strcmp(look.field, "m_window") == 0)
            style.m_ContentOffset = Vector2f(0.0f, 2.0f - kWindowTitleHeight);
        transfer.Transfer(style, look.field);
    }
    // An empty array is its count alone, with no elements after it.
    int32_t customStyles = 0;
    transfer.TransferBasicData(customStyles);
    // The settings have a fixed order: two flags, a colour, the flash speed and a second colour.
    // From an aligned start they take 4 + 4 + 16 + 4 + 16 = 44 bytes.
    WriteBool(transfer, true);
    WriteBool(transfer, true);
    WriteColour(transfer, 1, 1, 1, 1);
    float flashSpeed = -1.0f;
    transfer.TransferBasicData(flashSpeed);
    WriteColour(transfer, 0.5f, 0.5f, 1, 1);
    const size_t written = transfer.GetCachedWriter().GetPosition();
    // As in DropBehaviourScriptFields, the buffer must hold exactly the bytes the writer counted.
    const bool complete = transfer.GetCachedWriter().CompleteWriting() && bytes.size() == written;
    manager.PopLoadingFile();
    if (!complete)
        return false;
    // The script fields belong behind the behaviour's own data, so they go at the very end.
    skin->data.insert(skin->data.end(), bytes.begin(), bytes.end());
    return true;
}
