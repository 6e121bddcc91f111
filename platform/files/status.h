#pragma once
// The calling thread's driver status behind ERRORCODE(), ERROR() and FILEERROR().
#include <string>

namespace files::status {

void set(int code);
// Code 90 with the system's own text for it.
void setSystem(std::string text);
void setErrno(int err);

}  // namespace files::status
