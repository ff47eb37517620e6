#pragma once
/// An error told in one line, for the reports of the loop and of start-up.

#include <exception>
#include <string>

namespace ui {

/// A one-line description of an exception: its kind and its message.
struct ErrorDescription {
  std::string Kind;
  std::string Message;
};
ErrorDescription DescribeException(std::exception_ptr error);

}  // namespace ui
