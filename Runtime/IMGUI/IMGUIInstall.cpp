/*
 * Connects the GUI to the engine through tables of function pointers, so the player loop, the
 * script components and the clip stack can call it without depending on it directly. The small
 * adapters look up the global GUI state or manager on each call and hold nothing themselves.
 * InstallIMGUI fills the tables and has to run before any of those callers needs the GUI.
 */
#include "Runtime/IMGUI/IMGUIInstall.h"

#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/IMGUI/UserAuthorizationDialogObject.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Creation and destruction stay paired here so that both use the same memory label.
    ObjectGUIState* CreateObjectGUIState() { return KESTO_NEW(ObjectGUIState, kMemDefault)(); }
    void DestroyObjectGUIState(ObjectGUIState* state) { KESTO_DELETE(state, kMemDefault); }

    void BeginOnGUICall()
    {
        GUIState& state = GetGUIState();
        state.m_ClipState.BeginOnGUI(state.GetEvent());
    }

    void EndOnGUICall()
    {
        GUIState& state = GetGUIState();
        state.m_ClipState.EndOnGUI(state.GetEvent());
    }

    // Takes no event, unlike the normal end of a call, because an exception can leave clips pushed
    // that nobody will pop.
    void ResetClipsAfterException() { GetGUIState().m_ClipState.EndOnGUIFromException(); }
    void BeginObjectGUI(ObjectGUIState* objectState) { GetGUIState().BeginOnGUI(objectState); }
    void EndObjectGUI() { GetGUIState().EndOnGUI(); }
    int CurrentEventType() { return GetGUIState().GetEvent().type; }

    void AddGUIScript(BehaviourListNode& node)
    {
        // Without a manager the node is simply not added.
        if (GUIManager* manager = GetGUIManagerIfExists())
            manager->AddGUIScript(node);
    }

    void Repaint()
    {
        if (IGUIManager* manager = GetGUIManagerPtr())
            manager->Repaint();
    }

    // Handed over by address, so it lives at namespace scope rather than inside InstallIMGUI.
    const GUIClipDeviceHooks kClipDeviceHooks = { &GetGUIActiveRenderTextureSize, &ApplyGUIClipToDevice };
}

void InstallIMGUI()
{
    // Starts from the current hooks and replaces three, so those set by other modules survive.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.initGUIManager = &InitGUIManager;
    hooks.cleanupGUIManager = &CleanupGUIManager;
    hooks.guiRepaint = &Repaint;
    SetPlayerHooks(&hooks);

    ScriptGUIServices gui;
    gui.createObjectGUIState = &CreateObjectGUIState;
    gui.destroyObjectGUIState = &DestroyObjectGUIState;
    gui.beginOnGUICall = &BeginOnGUICall;
    gui.endOnGUICall = &EndOnGUICall;
    gui.resetClipsAfterException = &ResetClipsAfterException;
    gui.beginObjectGUI = &BeginObjectGUI;
    gui.endObjectGUI = &EndObjectGUI;
    gui.currentEventType = &CurrentEventType;
    gui.addGUIScript = &AddGUIScript;
    SetScriptGUIServices(gui);

    SetGUIClipDeviceHooks(&kClipDeviceHooks);
    InstallUserAuthorizationDialog();
}
