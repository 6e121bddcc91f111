/*
 * Keeps the last driver status per thread, with the system's message kept only for file-system
 * failures. set clears the message, while setSystem and setErrno store kFileSystemError with text.
 * errorText turns codes into fixed messages.
 */
#include "platform/files/status.h"

#include <cstring>
#include <type_traits>

#include "platform/files/table_file.h"

namespace files {

namespace {

thread_local int tCode = 0;
thread_local std::string tSystemText;

}  // namespace

namespace status {

void set(int code) {
  tCode = code;
  tSystemText.clear();
}

void setSystem(std::string text) {
  tCode = kFileSystemError;
  tSystemText = std::move(text);
}

void setErrno(int err) {
  // strerror_r comes in two flavours; the buffer form is the portable one.
  char buf[256] = {};
  const auto r = strerror_r(err, buf, sizeof buf);
  // The GNU form returns a pointer that may not be buf; the XSI form returns an int and fills buf.
  if constexpr (std::is_same_v<std::remove_cv_t<decltype(r)>, char*>) {
    setSystem(r);
  } else {
    setSystem(buf);
  }
}

}  // namespace status

int errorCode() {
  return tCode;
}

std::string errorText() {
  switch (tCode) {
    case kNoError:
      return "";
    case kFileNotFound:
      return "File Not Found";
    case kAccessDenied:
      return "Access Denied";
    case kRecordNotAvailable:
      return "Record Not Available";
    case kRecordNotFound:
      return "Record Not Found";
    case kCreatesDuplicateKey:
      return "Creates Duplicate Key";
    case kInvalidRecordDeclaration:
      return "Invalid Record Declaration";
    case kFileSystemError:
      return tSystemText;
  }
  // A code not listed, such as 35, reads as "Error 35".
  return "Error " + std::to_string(tCode);
}

std::string fileErrorText() {
  // FILEERROR has text only for a file-system failure; every other code gives an empty string.
  return tCode == kFileSystemError ? tSystemText : std::string();
}

}  // namespace files
