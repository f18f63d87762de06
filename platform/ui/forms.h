#pragma once
// Forms and the application object.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/published.h"

namespace ui {

class TMainMenu;

class TForm : public TWinControl {
 public:
  UI_CLASS_NAME(TForm)
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // The window's title.
  std::string GetFormCaption() const { return GetCaption(); }

  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(const TFormBorderStyle& value);
  Prop<TForm, TFormBorderStyle, &TForm::GetBorderStyle, &TForm::SetBorderStyle> BorderStyle{this};
  TBorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(const TBorderIcons& value);
  Prop<TForm, TBorderIcons, &TForm::GetBorderIcons, &TForm::SetBorderIcons> BorderIcons{this};
  TPosition GetPosition() const { return position_; }
  void SetPosition(const TPosition& value) { position_ = value; }
  Prop<TForm, TPosition, &TForm::GetPosition, &TForm::SetPosition> Position{this};

  TMainMenu* GetMenu() const { return menu_; }
  void SetMenu(TMainMenu* const& value);
  Prop<TForm, TMainMenu*, &TForm::GetMenu, &TForm::SetMenu> Menu{this};

  // The control that has the focus when the form is shown. A control that
  // cannot take the focus itself (a panel) leaves no control focused, and the
  // first Tab then goes to its first control that takes the focus, in tab
  // order; the following ones go on in the window's tab order.
  TControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* const& value);
  Prop<TForm, TControl*, &TForm::GetActiveControl, &TForm::SetActiveControl> ActiveControl{this};

  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(const TModalResult& value) { modalResult_ = value; }
  Prop<TForm, TModalResult, &TForm::GetModalResult, &TForm::SetModalResult> ModalResult{this};

  // The properties that a property storage on the form keeps between runs,
  // "Component.Property" entries separated by ';'.
  std::string GetSessionProperties() const { return sessionProperties_; }
  void SetSessionProperties(const std::string& value) { sessionProperties_ = value; }
  Prop<TForm, std::string, &TForm::GetSessionProperties, &TForm::SetSessionProperties>
      SessionProperties{this};

  // The client area lies below the menu bar, which is kMenuBarHeight high.
  static constexpr int kMenuBarHeight = 25;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int value);
  void SetClientHeight(int value);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // Handlers run at the first showing, before the window becomes visible, and
  // after OnClose at each close that goes ahead (the property storage's).
  void AddHandlerFirstShow(std::function<void()> handler);
  void AddHandlerClose(TCloseEvent handler);

  // Shows the window (the first time: centred per Position, after the
  // first-show handlers).
  void Show();
  void Hide();
  bool Showing() const;
  // Shows the window modally over the main form and runs a nested loop until
  // ModalResult is not mrNone; then hides the window and returns the result.
  TModalResult ShowModal();
  // On a modal form sets ModalResult to mrCancel. Otherwise asks CloseQuery;
  // when it may close, runs OnClose (CloseAction caFree on the main form,
  // caHide on others) and the close handlers, then ends the program (main form)
  // or hides the window. The window's close box runs the same operation.
  void Close();
  // OnCloseQuery's answer (true without a handler).
  bool CloseQuery();

  // The GtkWindow.
  GtkWidget* Window() const { return window_; }

  // Builds the form from its stored layout and runs OnCreate (reporting a
  // failure that leaves it); used by TApplication::CreateForm.
  void Construct(const TPublishedTable& table);

 protected:
  void CaptionChanged() override;
  void Resized() override;
  TRect AlignRect() const override;
  int ClientInsetTop() const override;

 private:
  void ApplyFrame();
  void PlaceOnScreen();
  void FocusActiveControl();
  void DoFirstShow();
  static int DeleteEvent(GtkWidget*, void*, void* self);
  static int FocusEvent(GtkWidget*, int direction, void* self);

  GtkWidget* window_;
  GtkWidget* top_;  // fixed holding the menu bar and the client fixed
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  TMainMenu* menu_ = nullptr;
  TControl* activeControl_ = nullptr;
  TModalResult modalResult_ = mrNone;
  std::string sessionProperties_;
  std::vector<std::function<void()>> firstShow_;
  std::vector<TCloseEvent> closeHandlers_;
  bool shownOnce_ = false;
  bool modal_ = false;
  bool presenting_ = false;
};

class TApplication : public TComponent {
 public:
  UI_CLASS_NAME(TApplication)
  TApplication();
  ~TApplication() override;

  std::string GetTitle() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  Prop<TApplication, std::string, &TApplication::GetTitle, &TApplication::SetTitle> Title{this};

  // Starts the toolkit (which takes its own options off the command line) and
  // loads the application icon, the PNG resource MAINICON, when registered.
  void Initialize(int& argc, char**& argv);
  bool Initialized() const { return initialized_; }

  // Makes a form of class T, stores it in Reference before its construction
  // begins (layout, OnCreate) and resets Reference to nullptr if construction
  // fails. The first form made is the main form. T needs a constructor taking
  // the owner (`using ui::TForm::TForm;`) and a static Published() table.
  template <class T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    try {
      form->Construct(T::Published());
    } catch (...) {
      Reference = nullptr;
      delete form;
      throw;
    }
    FormCreated(form);
  }

  TForm* MainForm() const { return mainForm_; }
  // Shows the main form, then runs the event loop until Terminate. A failure
  // while the main form is first shown ends the program (HandleFatalException).
  void Run();
  // The loop stops once the event in hand has been handled.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles the events that are waiting, then returns.
  void ProcessMessages();

 private:
  friend class TForm;
  void FormCreated(TForm* form);
  void FormDestroyed(TForm* form);
  std::string title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool initialized_ = false;
};

// The process's application object, made before main() runs.
extern TApplication* const Application;

}  // namespace ui
