#pragma once
// The run-time library's exceptions: every failure of the platform and of the
// program is one of these, carrying the exact message the operator sees.

#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text that does not read as a number, a whole number or a time.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// File stream failures.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// The input/output check of text-file routines; ErrorCode is the run-time
// library's error number, the message its fixed English text.
class EInOutError : public Exception {
 public:
  EInOutError(const std::string& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
  int ErrorCode;
};

}  // namespace rtl
