/*
 * Runs the modal message boxes: each is a GtkMessageDialog driven by a nested main loop until a
 * response, the close box or a hook marks its BoxRun done. Queued BoxHooks are taken one per box
 * in push order; once the box is mapped, an idle call runs the hook's Action and then, if the box
 * is still open, answers with the hook's Answer. Open boxes are kept on a stack, so
 * CurrentBoxWidget gives the innermost. Before the toolkit is up, the text goes to stderr and the
 * answer is Cancel.
 */
#include "platform/ui/dialogs.h"

#include <cstdio>
#include <deque>
#include <vector>

#include "platform/ui/forms.h"
#include "platform/ui/gtkutil.h"

namespace ui {
namespace detail {

namespace {
// Function-local statics are built on first use, so hooks can be pushed before any box runs.
std::deque<BoxHook>& Hooks() {
  static std::deque<BoxHook> hooks;
  return hooks;
}
std::vector<GtkWidget*>& Boxes() {
  static std::vector<GtkWidget*> boxes;
  return boxes;
}
}  // namespace

void PushBoxHook(BoxHook hook) { Hooks().push_back(std::move(hook)); }
int PendingBoxHooks() { return static_cast<int>(Hooks().size()); }
void ClearBoxHooks() { Hooks().clear(); }
GtkWidget* CurrentBoxWidget() { return Boxes().empty() ? nullptr : Boxes().back(); }

}  // namespace detail

namespace {

struct BoxRun {
  TBoxInfo info;
  TModalResult result = mrNone;
  bool done = false;
  bool hooked = false;
  detail::BoxHook hook;
};

void Responded(GtkDialog*, gint response, gpointer data) {
  auto* run = static_cast<BoxRun*>(data);
  // Only the first answer counts; a later response, such as one after a hook has answered, is
  // ignored.
  if (run->done) return;
  // Any response but OK, including the one sent by the close box, becomes mrCancel.
  run->result = response == GTK_RESPONSE_OK ? mrOK : mrCancel;
  run->done = true;
}

// The box's close box and Escape answer Cancel; the box is not destroyed here.
gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  Responded(nullptr, GTK_RESPONSE_CANCEL, data);
  // TRUE stops the default handler, so the dialog stays alive for RunBox to destroy.
  return TRUE;
}

gboolean RunHook(gpointer data) {
  auto* run = static_cast<BoxRun*>(data);
  if (run->done) return FALSE;
  if (run->hook.Action) run->hook.Action();
  // The Action may itself answer the box, so Answer is asked only if the box is still open; any
  // answer but mrOK counts as Cancel.
  if (run->hook.Answer && !run->done) {
    run->result = run->hook.Answer(run->info) == mrOK ? mrOK : mrCancel;
    run->done = true;
  }
  // FALSE removes the idle source, so the hook runs once.
  return FALSE;
}

gboolean Mapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* run = static_cast<BoxRun*>(data);
  // The hook waits until the box is on screen, so its Action works on a mapped dialog.
  if (run->hooked) g_idle_add(&RunHook, run);
  return FALSE;
}

GtkWidget* AddButton(GtkWidget* dialog, const char* label, bool mnemonic, gint response) {
  GtkWidget* button = mnemonic ? gtk_button_new_with_mnemonic(label) : gtk_button_new_with_label(label);
  gtk_widget_set_can_default(button, TRUE);
  gtk_widget_show(button);
  gtk_dialog_add_action_widget(GTK_DIALOG(dialog), button, response);
  return button;
}

TModalResult RunBox(TBoxKind kind, GtkMessageType type, const std::string& title,
                    const std::string& text, bool withCancel) {
  BoxRun run;
  run.info = TBoxInfo{kind, title, text};
  if (!Application->Initialized()) {
    // No toolkit yet: the text goes to the standard error stream.
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    return mrCancel;
  }
  auto& hooks = detail::Hooks();
  if (!hooks.empty()) {
    // The oldest queued hook goes to this box; the others wait for later boxes.
    run.hook = std::move(hooks.front());
    hooks.pop_front();
    run.hooked = true;
  }
  GtkWidget* dialog = gtk_message_dialog_new(detail::ModalParentWindow(), GTK_DIALOG_MODAL, type,
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  g_object_ref_sink(dialog);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), detail::ModalParentWindow()
                                                  ? GTK_WIN_POS_CENTER_ON_PARENT
                                                  : GTK_WIN_POS_CENTER);
  GtkWidget* ok = AddButton(dialog, "_OK", true, GTK_RESPONSE_OK);
  if (withCancel) AddButton(dialog, "Cancel", false, GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_widget_grab_default(ok);
  gtk_widget_grab_focus(ok);
  g_signal_connect(dialog, "response", G_CALLBACK(Responded), &run);
  g_signal_connect(dialog, "delete-event", G_CALLBACK(DeleteEvent), &run);
  g_signal_connect(dialog, "map-event", G_CALLBACK(Mapped), &run);

  detail::Boxes().push_back(dialog);
  gtk_widget_show(dialog);
  while (!run.done) gtk_main_iteration();
  detail::Boxes().pop_back();

  // A pending RunHook idle call would read run after this frame is gone, so it is removed with the
  // signal handlers before returning.
  g_idle_remove_by_data(&run);
  g_signal_handlers_disconnect_matched(dialog, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &run);
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return run.result;
}

const char* TypeTitle(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtConfirmation:
      return "Confirmation";
    case mtInformation:
      break;
  }
  return "Information";
}

GtkMessageType TypeIcon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return GTK_MESSAGE_WARNING;
    case mtError:
      return GTK_MESSAGE_ERROR;
    case mtConfirmation:
      return GTK_MESSAGE_QUESTION;
    case mtInformation:
      break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  // Only mbCancel shapes the buttons: any set without it gives a lone OK, and the last argument is
  // not used.
  return RunBox(TBoxKind::Question, TypeIcon(DlgType), TypeTitle(DlgType), Msg,
                (Buttons & mbCancel) != 0);
}

void ShowMessage(const std::string& Msg) {
  RunBox(TBoxKind::Message, GTK_MESSAGE_INFO, Application->Title, Msg, false);
}

std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  // Example: "Disk full" becomes "Disk full." followed by two \r breaks and the two instructions;
  // empty text, or text already ending in a period, gets no period added.
  if (!text.empty() && text.back() != '.') text += '.';
  return text + "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

TModalResult ErrorBox(const std::string& message) {
  return RunBox(TBoxKind::Error, GTK_MESSAGE_ERROR, Application->Title, ErrorBoxText(message), true);
}

}  // namespace ui
