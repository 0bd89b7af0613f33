/*
 * Turns GUI styles into streams, type trees and remapped references, and hands out their state and
 * offset records by index. One Transfer template per record serves the visitors instantiated at
 * the end, so reading, writing and describing cannot drift apart. GUIStyle::Transfer passes its
 * nested records to the visitor, and the order of the calls is the layout of the stream: moving a
 * line changes the format. The static functions are plain entry points to the same templates.
 */
#include "Runtime/Input/IMGUI/GUIStyle.h"

#include "Runtime/BaseClasses/PPtr.h"
// For the class name of the texture references only (an inline static; nothing is linked).
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
// Meta flag of the two-float vector nodes.
const int kVectorNodeMetaFlag = 0x200000;

// A struct node whose float children are given by name; the node is opened only for type trees.
template<class TransferFunction>
void TransferFloatNode(TransferFunction& transfer, const char* name, const char* type, int nodeMeta, float* const* values, const char* const* names, int count, int childMeta)
{
    // Grouping adds no bytes: binary visitors see just the floats, one after another, while a type
    // tree needs a parent node to hang them under.
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, type, values[0], 0);
        // Set while the node is open and before the children are added. The x and y nodes carry
        // 0x200000 too, although their childMeta is 0.
        transfer.GetActiveNode()->m_MetaFlag |= nodeMeta;
    }
    for (int i = 0; i < count; ++i)
        transfer.TransferWithTypeString(*values[i], names[i], "float", childMeta);
    if constexpr (TransferFunction::IsTypeTreeTransfer())
        transfer.EndField();
}
}

Rectf RectOffset::Add(const Rectf& r) const
{
    // Each inset becomes a float before the sum, so large ints cannot overflow here. Insets (1, 2,
    // 3, 4) grow (10, 10, 100, 50) to (9, 7, 103, 57).
    return Rectf(r.x - float(left), r.y - float(top), r.width + float(left) + float(right), r.height + float(top) + float(bottom));
}

Rectf RectOffset::Remove(const Rectf& r) const
{
    // Nothing is clamped: a width of 2 with left 1 and right 2 comes out as -1.
    return Rectf(r.x + float(left), r.y + float(top), r.width - float(left) - float(right), r.height - float(top) - float(bottom));
}

template<class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(left, "m_Left");
    transfer.Transfer(right, "m_Right");
    transfer.Transfer(top, "m_Top");
    transfer.Transfer(bottom, "m_Bottom");
}

template<class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    static const char* const kRGBA[4] = { "r", "g", "b", "a" };
    transfer.Transfer(background, "m_Background");
    // A colour holds no references, so the remap visitor has nothing to do here.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        float* const values[4] = { &textColor.r, &textColor.g, &textColor.b, &textColor.a };
        TransferFloatNode(transfer, "m_TextColor", "ColorRGBA", 0, values, kRGBA, 4, kHideInEditorMetaFlag);
    }
}

GUIStyle::GUIStyle()
{
}

GUIStyleState* GUIStyle::GetStyleState(int index)
{
    // The order gives the indexes their meaning and must match the header. The table holds
    // addresses inside this object, so it is built on each call and its pointers live only as long
    // as the style.
    GUIStyleState* const states[kGUIStyleStateCount] = { &m_Normal, &m_Hover, &m_Active, &m_Focused, &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused };
    return index >= 0 && index < kGUIStyleStateCount ? states[index] : nullptr;
}

RectOffset* GUIStyle::GetRectOffset(int index)
{
    RectOffset* const offsets[kGUIStyleOffsetCount] = { &m_Border, &m_Margin, &m_Padding, &m_Overflow };
    return index >= 0 && index < kGUIStyleOffsetCount ? offsets[index] : nullptr;
}

template<class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    static const char* const kXY[2] = { "x", "y" };
    transfer.Transfer(m_Name, "m_Name");
    // The string aligns itself; this one finds the stream aligned already.
    transfer.Align();
    // Each state takes 24 bytes in the stream: 8 for the reference and 16 for the colour.
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    // The fonts are the renderers' (a library above this one): the reference's type is named here.
    transfer.TransferWithTypeString(m_Font, "m_Font", "PPtr<Font>");
    // The font is the last reference, so a remap can stop here; a new PPtr member has to go above
    // this line. The code below is still compiled for RemapTransfer, since it is not in an else
    // branch.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // Font size and style come before the alignment in the stream, unlike the member order in the
    // class.
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    // The two bools take two bytes; this adds two more so that the next int starts on a multiple
    // of four.
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    float* const offset[2] = { &m_ContentOffset.x, &m_ContentOffset.y };
    TransferFloatNode(transfer, "m_ContentOffset", "Vector2f", kVectorNodeMetaFlag, offset, kXY, 2, 0);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

void RectOffset::TransferTypeTree(RectOffset& offset, TypeTreeTransfer& transfer) { offset.Transfer(transfer); }
void RectOffset::TransferRead(RectOffset& offset, BinaryReadTransfer& transfer) { offset.Transfer(transfer); }
void RectOffset::TransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer) { offset.Transfer(transfer); }
void GUIStyleState::TransferTypeTree(GUIStyleState& state, TypeTreeTransfer& transfer) { state.Transfer(transfer); }
void GUIStyle::TransferTypeTree(GUIStyle& style, TypeTreeTransfer& transfer) { style.Transfer(transfer); }
void GUIStyle::TransferRead(GUIStyle& style, BinaryReadTransfer& transfer) { style.Transfer(transfer); }
void GUIStyle::TransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer) { style.Transfer(transfer); }
void GUIStyle::TransferRemap(GUIStyle& style, RemapTransfer& transfer) { style.Transfer(transfer); }

// The template bodies are visible in this file alone, so a visitor used from elsewhere needs a
// line below or the program will not link.
#define KESTO_GUISTYLE_INSTANTIATE(Visitor) \
    template void RectOffset::Transfer<Visitor>(Visitor&); \
    template void GUIStyleState::Transfer<Visitor>(Visitor&); \
    template void GUIStyle::Transfer<Visitor>(Visitor&);
KESTO_GUISTYLE_INSTANTIATE(TypeTreeTransfer)
KESTO_GUISTYLE_INSTANTIATE(BinaryReadTransfer)
KESTO_GUISTYLE_INSTANTIATE(BinaryWriteTransfer)
KESTO_GUISTYLE_INSTANTIATE(RemapTransfer)
#undef KESTO_GUISTYLE_INSTANTIATE
