#pragma once

#include "settings/SkinsRegistry.h" // ListSkins

#include <QString>

// Skin support for the whole program, one skin controller per run.
//
// Start-up, normal runs only: CreateSkinController() before the main window is shown.
// Main window creation: ListSkins(items) fills the skin selector (SkinSelector does it).
// Selector change and first activation: ApplySkin(the selector's text).
// End of the program: FreeSkinSupport().

class SkinController;

// Creates the skin controller, owned by the application object, and sets the start-up look:
// the platform's own style (as the program started with it) and no style sheet.
void CreateSkinController();

// Shows the skin `Name` in every window and dialog at once; "No skin" or any other name that
// is not registered gives the start-up look, an empty name changes nothing. Works without
// CreateSkinController (an automation run): the controller is then made at the first call.
// Throws TessaranError with a sentence for the user when the skin cannot be had:
// - no file, not a skin library, no /DXSKINS/SKIN resource: the start-up look is shown;
// - a damaged file, no skin data start, unreadable skin data: the look stays as it was.
void ApplySkin(const QString &Name);

// Unregisters the skin library in use and frees the controller; the look on screen stays.
void FreeSkinSupport();

// The controller of this run, or null before the first CreateSkinController or ApplySkin.
SkinController *skinController();
