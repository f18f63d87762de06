/*
 * Shows each failure that leaves an event handler in the error box, then goes on or halts
 * according to the answer. Dispatch and both Handle functions report through ReportFailure, whose
 * errorBoxDepth counter halts at once on a failure raised while a box is up. Halt uses a
 * replaceable handler before flushing stdio and calling _exit.
 */
#include "platform/ui/dispatch.h"

#include <unistd.h>

#include <cstdio>

#include "platform/ui/dialogs.h"

namespace ui {
namespace {

THaltHandler& HaltHandler() {
  static THaltHandler handler;
  return handler;
}

int errorBoxDepth = 0;
// Returned when a replaced halt step comes back, so the callers skip their own Halt.
constexpr TModalResult kHalted = -1;

// Shows the error box for message; its answer. A failure while an error box
// is already up ends the program at once.
TModalResult ReportFailure(const std::string& message) {
  if (errorBoxDepth > 0) {
    Halt(0);
    return kHalted;
  }
  ++errorBoxDepth;
  TModalResult answer = mrCancel;
  try {
    answer = ErrorBox(message);
  } catch (...) {
    answer = mrCancel;
  }
  --errorBoxDepth;
  return answer;
}

}  // namespace

std::string CurrentExceptionMessage() {
  try {
    // Rethrows the failure in flight so its type can be matched, so it must be called inside a
    // catch block.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void Dispatch(const std::function<void()>& body) noexcept {
  try {
    body();
  } catch (...) {
    HandleCurrentException();
  }
}

void HandleCurrentException() noexcept {
  std::string message;
  try {
    message = CurrentExceptionMessage();
  } catch (...) {
  }
  const TModalResult answer = ReportFailure(message);
  if (answer != mrOK && answer != kHalted) Halt(0);
}

void HandleFatalException() noexcept {
  std::string message;
  try {
    message = CurrentExceptionMessage();
  } catch (...) {
  }
  const TModalResult answer = ReportFailure(message);
  if (answer != kHalted) Halt(answer == mrOK ? 217 : 0);
}

void Halt(int exitCode) {
  if (HaltHandler()) {
    HaltHandler()(exitCode);
    return;
  }
  std::fflush(nullptr);
  _exit(exitCode);
}

void SetHaltHandler(THaltHandler handler) { HaltHandler() = std::move(handler); }

}  // namespace ui
