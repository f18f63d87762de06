#pragma once
// The standard boxes. All are modal with a nested loop and a grab: no click or
// key reaches the program's other windows, which stay as they look, and their
// timers go on. Their own texts are English.

#include <functional>
#include <string>

#include "platform/ui/types.h"

namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbOK = 1, mbCancel = 2 };
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn bits

// A box titled after its type ("Information", "Error", "Warning",
// "Confirmation"), with its icon and the buttons asked for ("&OK", the default,
// and "Cancel"). Answers mrOK only when OK is pressed; Cancel, Escape and the
// box's close box answer mrCancel.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx);

// A box titled with the application title, the information icon and one "&OK".
void ShowMessage(const std::string& Msg);

// The error box's text for a failure message: the message, a full stop unless
// it is empty or ends with one, then "\r\r" and the two lines on OK and Cancel.
std::string ErrorBoxText(const std::string& message);
// The error box: titled with the application title, the error icon, "&OK" (the
// default) and "Cancel". Answers mrOK only when OK is pressed.
TModalResult ErrorBox(const std::string& message);

// What a scripted answer sees of the box that is up.
enum class TBoxKind { Question, Message, Error };
struct TBoxInfo {
  TBoxKind Kind;
  std::string Title;
  std::string Text;
};

}  // namespace ui
