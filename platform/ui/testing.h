#pragma once
// Helpers for GUI tests of forms built on this layer (library ponvik_ui_testing).
//
// A GUI test program has its own main(), which starts the toolkit before the
// tests run:
//
//   int main(int argc, char** argv) {
//     ::testing::InitGoogleTest(&argc, argv);
//     ui::testing::InitForTests(argc, argv);
//     return RUN_ALL_TESTS();
//   }
//
// Every action goes through the toolkit, so the real signal path and the
// dispatcher run; every reading comes back from the widgets themselves.

#include <functional>
#include <vector>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

namespace ui {
class TForm;
class TMenuItem;
class TCustomSpinEdit;
}  // namespace ui

namespace ui::testing {

// Starts the toolkit for tests (Application->Initialize with the test's
// command line), unless already started.
void InitForTests(int& argc, char**& argv);

// Handles every event that is waiting (after a round trip to the X server).
void PumpEvents();

// Presses a button or check box as a click would: the toolkit's "clicked".
void Click(TControl* control);
// Presses it with real pointer events (press and release at its middle), which
// a modal box's grab may keep from it; pumps events.
void ClickWithPointer(TControl* control);
// Chooses a menu item as the operator would.
void Choose(TMenuItem* item);
// The operator's arrows on a spin edit: steps of Increment, up (>0) or down (<0).
void SpinSteps(TCustomSpinEdit* spin, int steps);
// The operator types text into a spin edit or edit field and presses Enter.
void TypeAndEnter(TControl* control, const std::string& text);
// The operator puts the focus into the field, selects its text and types text
// over it with key presses, and nothing more (no Enter, the focus stays).
void TypeWithoutEnter(TControl* control, const std::string& text);
// Sends a key press and release (a GDK keyval, e.g. GDK_Tab = 0xff09) to the
// form's window; pumps events.
void SendKey(TForm* form, unsigned keyval);
// The control that holds the focus in the form, or nullptr.
TControl* FocusedControl(TForm* form);

// The control's allocation: left and top relative to its parent's client
// area corner, as laid out by the toolkit (pumps events first).
TRect Allocation(TControl* control);
// The form's outer window position and size on the screen.
TRect WindowFrame(TForm* form);

// Texts as the widgets show them (labels, edits, spin edits, buttons, check boxes).
std::string ShownText(TControl* control);
// Whether a check box's widget shows the tick.
bool ShownChecked(TControl* control);
// The colours that the widget paints: text (foreground) and background, as
// 0xRRGGBB. The background of a label without background is -1.
int ShownTextColor(TControl* control);
int ShownBackground(TControl* control);
// The widget's font: pixel size and whether it is bold.
struct TShownFont {
  int PixelSize;
  bool Bold;
};
TShownFont ShownFont(TControl* control);

// Scripted answers to the next boxes: each callback runs while its box is
// really up, inside the box's nested loop, and returns the answer.
using TBoxScript = std::function<TModalResult(const TBoxInfo&)>;
void ScriptNextBox(TBoxScript script);
int PendingBoxScripts();
void ClearBoxScripts();
// Runs action once the next box is up (inside its loop), without answering it:
// the action may press the box's real buttons (PressBoxButton) or keys.
void WhenNextBoxIsUp(std::function<void()> action);
// The box now shown (nullptr when none): its window.
GtkWidget* CurrentBox();
// Presses the button of the box now shown whose label (with mnemonic marks)
// is label, e.g. "_OK" or "Cancel", by real pointer events.
void PressBoxButton(const std::string& label);
// Sends a key to the box now shown (e.g. Escape 0xff1b, Return 0xff0d).
void SendKeyToBox(unsigned keyval);
// Asks the window manager's way to close the box now shown (its close box).
void CloseBoxWindow();
// The label of the box's default button ("" when none).
std::string BoxDefaultButton();
// The labels of the box's buttons, left to right.
std::vector<std::string> BoxButtons();
// Whether the box shows the information (true) or error icon.
std::string BoxIconName();

// The title and text of the box now shown.
std::string BoxTitle();
std::string BoxText();

// Asks the window manager's way to close a form (its close box).
void CloseWindow(TForm* form);
// The form's window title, and what its frame offers the window manager.
std::string WindowTitle(TForm* form);
struct TShownFrame {
  bool Resizable;   // the operator can resize the window
  bool Minimize;    // the window manager offers to minimise it
  bool Maximize;    // ... to maximise it
  bool Close;       // ... to close it
  bool DialogHint;  // the window is marked as a dialog
};
TShownFrame ShownFrame(TForm* form);
// Whether the form's window is shown (mapped) now, and is modal.
bool WindowShown(TForm* form);
bool WindowModal(TForm* form);

}  // namespace ui::testing
