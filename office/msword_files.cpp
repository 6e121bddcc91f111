// Documents and their page: creating, page set-up, margins, view.
#include "office/msword.h"
#include "office/msword_internal.h"

namespace office {

using word_detail::number;

void MSWORDCLASS::CREATEDOC() {
  SENDCOMMAND("Documents.Add");
}

void MSWORDCLASS::PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation) {
  SETPROPERTY("ActiveDocument.PageSetup.PaperSize", number(paperSize));
  SETPROPERTY("ActiveDocument.PageSetup.Orientation", number(orientation));
}

void MSWORDCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                             std::int16_t right) {
  SETPROPERTY("ActiveDocument.PageSetup.TopMargin", number(top));
  SETPROPERTY("ActiveDocument.PageSetup.BottomMargin", number(bottom));
  SETPROPERTY("ActiveDocument.PageSetup.LeftMargin", number(left));
  SETPROPERTY("ActiveDocument.PageSetup.RightMargin", number(right));
}

void MSWORDCLASS::SETDOCUMENTVIEW(std::uint8_t documentView) {
  SETPROPERTY("ActiveWindow.ActivePane.View.Type", number(documentView));
}

}  // namespace office
