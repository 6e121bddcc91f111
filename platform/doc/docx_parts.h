#pragma once
// The XML parts of a .docx package for one document. Each part is produced a piece at a time,
// so that the archive takes it in as it is written and no part is ever held whole.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/doc/model.h"

namespace doc {

// One pass over a part's XML text.
class PartWriter {
 public:
  virtual ~PartWriter() = default;
  // Appends the next piece of the part to `out`; false once the part is complete.
  virtual bool next(std::string& out) = 0;
};

struct Part {
  std::string name;  // inside the package
  // A new pass from the start; the document must stay unchanged and alive until it ends.
  std::function<std::unique_ptr<PartWriter>()> open;
};

// In the order they are stored.
std::vector<Part> docxPartWriters(const Document& document);

// Part name -> the whole UTF-8 XML text, in the order they are stored (for readers that want
// the text of a part at once, such as tests).
using Parts = std::vector<std::pair<std::string, std::string>>;
Parts docxParts(const Document& document);

}  // namespace doc
