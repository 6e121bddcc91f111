// Pictures.
#include "office/msword.h"
#include "office/msword_internal.h"
#include "platform/text/cp1252.h"

namespace office {

using word_detail::number;

void MSWORDCLASS::INSERTIMAGE(std::string_view fileName, std::uint8_t linkToFile,
                              std::uint8_t saveWithDocument) {
  // The file name is clipped but not quoted, so callers pass it quoted. The picture goes inline at
  // the selection, linked and/or stored according to the two flags.
  SENDCOMMAND("Selection.InLineShapes.AddPicture(" + std::string(text::clip(fileName)) + "," +
              number(linkToFile) + "," + number(saveWithDocument) + ")");
}

}  // namespace office
