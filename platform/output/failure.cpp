/*
 * Joins path, step, detail and the errno text with ": ", skipping any part that is empty, errno 0
 * included.
 */
#include <cstring>

#include "platform/output/output.h"

namespace output {

std::string Failure::message() const {
  std::string m = path;
  for (const std::string& part : {step, detail, error ? std::string(std::strerror(error)) : ""}) {
    if (part.empty()) continue;
    if (!m.empty()) m += ": ";
    m += part;
  }
  return m;
}

}  // namespace output
