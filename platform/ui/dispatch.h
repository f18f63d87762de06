#pragma once
// The one dispatcher of events: every toolkit event and every timer tick runs
// its handler through Dispatch, which shows a failure in the error box. After
// OK the program goes on with the next event; after Cancel (or a further
// failure while the error box is up) it ends at once with exit code 0.

#include <exception>
#include <functional>
#include <string>

namespace ui {

// Runs body; a failure that leaves it is reported in the error box.
void Dispatch(const std::function<void()>& body) noexcept;

// Reports the failure now in flight (call inside a catch block) as Dispatch does.
void HandleCurrentException() noexcept;

// Reports a failure outside every handler (the first showing of the main form,
// a failure of the start-up steps): the error box, then the program ends with
// exit code 217 after OK and 0 after Cancel.
void HandleFatalException() noexcept;

// The message of the failure now in flight.
std::string CurrentExceptionMessage();

// Ends the process at once with the code (no closing steps). Tests may replace
// the step; a replacement that returns lets the caller return normally.
void Halt(int exitCode);
using THaltHandler = std::function<void(int exitCode)>;
void SetHaltHandler(THaltHandler handler);  // an empty handler restores _exit

}  // namespace ui
