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
  // A new document on the template `fileName`.
  virtual void CREATEDOC(std::string_view fileName);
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

  // Files: opening, the active document, saving, closing, printing and default paths. Names
  // and passwords the class puts between double quotes have their quotes doubled; the
  // arguments the caller quotes itself (SAVE's five-argument passwords, PRINTDOC's texts) go
  // in as given.
  virtual void OPENDOC(std::string_view fileName, std::uint8_t readOnly);
  virtual void OPENDOC(std::string_view fileName, std::string_view password, std::uint8_t readOnly);
  virtual void SETACTIVEDOCUMENT(std::int32_t indexDocument);
  virtual std::int32_t GETDOCUMENTSCOUNT();
  virtual std::int32_t GETDOCUMENTVIEW();
  // The first document's name.
  virtual std::string GETDOCUMENTNAME();
  virtual void SAVE();
  virtual void SAVE(std::string_view fileName);
  virtual void SAVE(std::string_view fileName, std::string_view password);
  virtual void SAVE(std::string_view fileName, std::uint8_t format, std::string_view password,
                    std::string_view writePassword = "", std::uint8_t recommendReadOnly = 0);
  virtual void CLOSEALLDOCS();
  virtual void CLOSEALLDOCS(std::uint8_t saveChanges);
  // The active document.
  virtual void CLOSEDOC();
  virtual void CLOSEDOC(std::uint8_t saveChanges);
  virtual void PRINTDOC(std::uint8_t copies, std::uint8_t backgroundPrint);
  virtual void PRINTDOC(std::uint8_t copies, std::uint8_t backgroundPrint, std::uint8_t append,
                        std::uint8_t range = 0, std::string_view outputFileName = "",
                        std::int32_t from = 0, std::int32_t to = 0, std::uint8_t item = 0,
                        std::string_view pages = "", std::uint8_t pageType = 0,
                        std::uint8_t printToFile = 0, std::uint8_t collate = 0);
  virtual void SETDEFAULTPATHS(std::uint8_t option, std::string_view optionValue);
  virtual std::string GETDEFAULTPATHS(std::uint8_t option);

  // Mail merge.
  virtual void SETMERGETYPE(std::uint8_t mergeType);
  virtual std::int32_t GETMERGETYPE();
  // By the word processor's version: a bare path from version 9 on, the long form with its
  // "SELECT * FROM" table name below it.
  virtual void SETMERGESOURCE(std::string_view sourceFile);
  virtual std::string GETMERGESOURCE();
  virtual void SETMERGERECORDS(std::int32_t from, std::int32_t to);
  virtual void SETMERGEOPTIONS(std::uint8_t destination, std::uint8_t supressBlankLines);
  // 1 when the merge ran, 0 when the word processor refused it.
  virtual std::uint8_t EXECUTEMERGE(std::uint8_t showErrors, std::uint8_t supressBlankLines);
  virtual void SETEMAILSUBJECT(std::string_view mailSubject);
  virtual std::string GETEMAILSUBJECT();
  virtual void SETEMAILADDRESSFIELD(std::string_view addressField);
  virtual std::string GETEMAILADDRESSFIELD();
  // Every occurrence of `search` becomes a merge field named `field`, in the story of the
  // insertion point or (`where` non-zero) in the header and then the footer. The low 8 bits
  // of the last search answer.
  virtual std::uint8_t ADDMERGEFIELD(std::string_view search, std::string_view field,
                                     std::uint8_t where, std::uint8_t matchCase,
                                     std::uint8_t matchWholeWord, std::uint8_t matchWildcards,
                                     std::uint8_t startFromBeginning);

  // Search and replace.
  virtual std::uint8_t SEARCH(std::string_view searchString, std::uint8_t wrapAction,
                              std::uint8_t searchForward, std::uint8_t beginAtTop,
                              std::uint8_t matchCase, std::uint8_t matchWholeWord,
                              std::uint8_t matchWildcards, std::uint8_t matchSoundsLike,
                              std::uint8_t matchAllWordForms);
  // `bookmark` non-zero: `search` names a bookmark and `replace` is inserted there, nothing when
  // the document has no such bookmark (answer 0);
  // else every `search` in the main text becomes `replace` (1 when any was replaced).
  // `where` 1 or 2 moves to the header or footer first.
  virtual std::uint8_t REPLACE(std::string_view search, std::string_view replace,
                               std::uint8_t bookmark, std::uint8_t where);

  // The cursor, answering the units moved.
  virtual std::int32_t CURSORUP(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
  virtual std::int32_t CURSORDOWN(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
  virtual std::int32_t CURSORLEFT(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
  virtual std::int32_t CURSORRIGHT(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
  virtual std::int32_t GOBOTTOM();
  // The text of the range from `start` to `end` (the whole document when either is 0).
  virtual std::string READTEXT(std::int32_t start, std::int32_t end);

  // Tables, pictures, proofing.
  // The `lines` lines above the insertion point become a table of format `style`.
  virtual void CREATETABLE(std::int16_t style, std::int16_t lines, std::uint8_t autoFit);
  // `fileName` arrives quoted by the caller.
  virtual void INSERTIMAGE(std::string_view fileName, std::uint8_t linkToFile,
                           std::uint8_t saveWithDocument);
  virtual void CHECKSPELLING();
  virtual void CHECKGRAMMAR();

 private:
  std::int32_t cursorMove(std::string_view direction, std::int16_t units, std::int16_t unit,
                          std::uint8_t selecting);
  // ADDMERGEFIELD's pieces.
  struct MergeFieldSearch;
  void fillSearchOptions(const MergeFieldSearch& s);
  std::int32_t replaceAll(const MergeFieldSearch& s);
  void activateHeaderOrFooter(int seekView);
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
