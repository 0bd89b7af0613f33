#pragma once

// GUI drawing on the recording device: the engine's classes with fonts, materials and textures
// registered, the GUI's materials made from the built-in shader files of the sample data, a
// bitmap font as the default font (letters 10 pixels square with advance 10, a space of 4,
// lines of 12) and a fresh GUI state.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/ColoredTexturedVertex.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"

class Font;
class Texture2D;

namespace IMGUITests
{
// The classes GUI drawing uses get their implementations (before the classes register).
void InstallGUIDrawingClassImplementations();

class GUIDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template<class T>
    T* Make();
    Texture2D* MakeTexture(int width, int height);
    Font* MakeBitmapFont();
    // A style whose normal state has a 32 x 32 background with the given text colour.
    GUIStyle MakeStyle();

    GUIState& State() { return GetGUIState(); }
    InputEvent& Event() { return GetGUIState().GetEvent(); }
    // Starts an OnGUI for an event of the type with the mouse at the point (root clip only).
    void BeginPass(int type, const Vector2f& mouse = Vector2f(-1000.0f, -1000.0f));
    void EndPass();
    GUIContent& Content(const char* text, Texture2D* image = nullptr, const char* tooltip = "");

    // The quads of the dynamic buffer's last chunk (four vertices each, grid corners for nine cells).
    std::vector<ColoredTexturedVertex> LastVertices() const;
    int Submitted() const { return m_Device.CountCalls("DynamicVBO::SubmitChunk"); }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
    Font* m_Font = nullptr;
};

template<class T>
T* GUIDrawingTest::Make()
{
    T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    object->Reset();
    m_Made.push_back(object->GetInstanceID());
    return object;
}
}
