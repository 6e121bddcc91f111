#pragma once
// MSOFFICECLASS: the common base of the spreadsheet and word-processor automation classes.
// Every operation becomes an automation text handed to the OLE container control on WINDOW
// numbered CONTROL, as a command, a property write or a property read. Operations are virtual
// and call each other through the object, so a derived class's override is reached from the
// base's own code too (INIT runs the derived START, SETFORMAT the derived SETALIGNMENT and
// SETFONTCOLOR).
//
// A derived class that adds overloads of a base operation (GETALIGNMENT(CELL), ...) brings
// the base's names into scope with `using MSOFFICECLASS::GETALIGNMENT;`.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ole/container.h"

namespace office {

class MSOFFICECLASS {
 public:
  virtual ~MSOFFICECLASS() = default;

  virtual void ACTIVATE();
  virtual void COPY();
  virtual void CUT();
  virtual void ENDWITH();
  virtual std::int32_t GETALIGNMENT() = 0;
  virtual std::int32_t GETBOLD();
  virtual std::int32_t GETDISPLAYALERTS();
  virtual std::string GETFONT();
  virtual std::int32_t GETFONTCOLOR();
  virtual std::int32_t GETFONTSIZE();
  virtual std::int32_t GETITALIC();
  // Always 255 characters, blank-padded.
  virtual std::string GETPROPERTY(std::string_view property);
  virtual std::int32_t GETUNDERLINE();
  virtual std::int16_t GETVERSION();
  virtual std::int32_t GETVISIBLE();
  virtual void INIT(ole::WindowHandle window, std::int32_t control, std::uint8_t start,
                    std::uint8_t activate, std::uint8_t visible);
  virtual std::uint8_t ISRUNNING();
  virtual void MAXIMIZE();
  virtual void MINIMIZE();
  virtual void PASTE();
  virtual void QUIT();
  virtual void RUNMACRO(std::string_view macroName);
  virtual void SENDCOMMAND(std::string_view oleCommand);
  virtual void SETALIGNMENT(std::uint8_t alignment) = 0;
  virtual void SETBOLD(std::uint8_t state);
  virtual void SETDISPLAYALERTS(std::uint8_t state);
  virtual void SETFONT(std::string_view fontName);
  virtual void SETFONTCOLOR(std::int32_t fontColor);
  virtual void SETFONTSIZE(std::int16_t fontSize);
  virtual void SETFORMAT(std::string_view fontName, std::int16_t fontSize, std::int32_t fontColor,
                         std::uint8_t bold, std::uint8_t italic, std::uint8_t justification);
  virtual void SETITALIC(std::uint8_t state);
  virtual void SETPROPERTY(std::string_view property, std::string_view value);
  virtual void SETREPORTEXCEPTION(std::uint8_t state);
  virtual void SETSCREENUPDATING(std::uint8_t state);
  virtual void SETUNDERLINE(std::uint8_t state);
  virtual void SETVISIBLE(std::uint8_t state);
  virtual void START();
  virtual void WITH(std::string_view with);

  // Whether the spreadsheet or document refused the last read (GETPROPERTY, READ, a SELECT),
  // told by the call itself rather than by its answer's text.
  bool lastReadFailed() const;

  std::int32_t CONTROL = 0;
  std::string OBJECT;  // at most 19 characters
  std::string SWITH;   // at most 255 characters
  ole::WindowHandle WINDOW = nullptr;

 protected:
  // The OLE container control this object drives.
  ole::OleControl& container() const;
  // GETPROPERTY read as a number.
  std::int32_t readNumber(std::string_view property);
  // GETPROPERTY's answer before it is blank-padded to its width, written into `answer` (whose
  // capacity is kept), for reads that need only its beginning.
  void readAnswer(std::string_view property, std::string& answer);
  static constexpr std::size_t kObjectWidth = 19;
  static constexpr std::size_t kWithWidth = 255;
  static constexpr std::size_t kAnswerWidth = 255;
};

}  // namespace office
