#pragma once
// MSWORDCLASS: drives the word processor for the Word reports. Every operation builds an
// expression of the word processor's object model and ends in one of the three primitives of
// MSOFFICECLASS.
//
// Texts typed into the document travel between double quotes, prepared by QUOTEOT. A text
// whose prepared form would not fit QUOTEOT's 255 characters is typed in several pieces, so no
// part of it is lost and no lone double quote closes an argument early.
#include <cstdint>
#include <string>
#include <string_view>

#include "office/msoffice.h"

namespace office {

class MSWORDCLASS : public MSOFFICECLASS {
 public:
  // Overrides of the base.
  void START() override;
  std::int32_t GETALIGNMENT() override;
  void SETALIGNMENT(std::uint8_t justification) override;
  // Windows RGB (red in the low byte): as it is from version 9 on, as one of the sixteen
  // colour indexes below that (0, the automatic colour, for any other value).
  void SETFONTCOLOR(std::int32_t fontColor) override;

  virtual void CREATEDOC();
  // To the start of the document; the answer read as a number.
  virtual std::int32_t GOTOP();
  virtual void NEWPAGE();
  virtual void PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation);
  virtual void SENDTEXT(std::string_view text);
  virtual void SETDOCUMENTVIEW(std::uint8_t documentView);
  virtual void SETFOOTER(std::string_view text, std::uint8_t justification,
                         std::string_view fontName, std::int16_t fontSize, std::uint8_t bold,
                         std::uint8_t italic, std::int32_t fontColor);
  virtual void SETHEADER(std::string_view text, std::uint8_t justification,
                         std::string_view fontName, std::int16_t fontSize, std::uint8_t bold,
                         std::uint8_t italic, std::int32_t fontColor);
  // In points: top, bottom, left, right.
  virtual void SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                          std::int16_t right);

 private:
  void headerOrFooter(int seekView, std::string_view text, std::uint8_t justification,
                      std::string_view fontName, std::int16_t fontSize, std::uint8_t bold,
                      std::uint8_t italic, std::int32_t fontColor);
};

// The text with every double quote doubled, for the inside of a quoted argument; at most 255
// characters (a longer result is cut there, even between the two quotes of a pair).
std::string QUOTEOT(std::string_view text);

// The word processor's colour index for a Windows RGB value: 1 to 16 for its sixteen
// colours, 0 (automatic) for any other.
std::int32_t wordColorIndex(std::int32_t rgb);

}  // namespace office
