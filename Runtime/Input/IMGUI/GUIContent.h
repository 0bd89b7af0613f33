#pragma once

#include <cstdint>
#include "Runtime/Utilities/UTF16String.h"

// The native form of a control's content: text, tooltip and an image (a texture's instance id,
// 0 for none). Native controls and style drawing read one shared instance, refilled per call.
struct GUIContent
{
    UTF16String m_Text;
    UTF16String m_Tooltip;
    int32_t m_Image = 0;
};

// The managed content's three fields (text, image, tooltip) as the scripting layer reads them;
// the image is already resolved to an instance id.
struct GUIContentFields
{
    const uint16_t* text = nullptr;
    int textLength = 0;
    int32_t imageInstanceID = 0;
    const uint16_t* tooltip = nullptr;
    int tooltipLength = 0;
};

GUIContent& GetSharedGUIContent();

// Refills the shared content from the fields. The strings are copied, so the content stays
// valid when the managed strings move or die. Null logs a warning and gives empty content.
GUIContent& FillSharedGUIContent(const GUIContentFields* fields);
