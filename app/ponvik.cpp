// The main program block of ponvik: the application title, the main window,
// the event loop, the end.

#include <cstddef>

#include "main_window/fmmain.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"
#include "platform/ui/resources.h"

extern const unsigned char ponvik_mainicon[];
extern const std::size_t ponvik_mainicon_size;

namespace {
const ui::TResourceRegistrar kMainIcon("MAINICON", ponvik_mainicon, ponvik_mainicon_size);
}  // namespace

int main(int argc, char** argv) {
  ui::Application->Title = "Ponvik";
  ui::Application->Initialize(argc, argv);
  try {
    ui::Application->CreateForm(Form1);
  } catch (...) {
    // The main window could not be built: reported, then the program ends.
    ui::HandleFatalException();
    return 217;
  }
  ui::Application->Run();
  return 0;
}
