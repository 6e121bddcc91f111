#pragma once
// What the Excel and Word report procedures share of their locals: the program's globals as
// the routines read them and the report options by name.
#include <array>
#include <cstdint>
#include <string>

namespace reports::data {

// The ten PAR_SOL flags, numbered as the options record stores them.
enum class ReportOption {
  rechazados = 1,
  preciosSombra,
  precios,
  kilos,
  porcentajes,
  analisisLimites,
  nutrientes,
  analisisNutrientes,
  limites,
  limitesN,
};

// What the routines read of the program's globals, copied when the procedure starts.
struct ReportGlobals {
  std::int16_t selectComplejo = 0;
  std::string auxComplejo = std::string(25, ' ');  // all 25 characters
  std::string auxEmpresa = std::string(25, ' ');
  std::array<std::uint8_t, 10> parSol{};  // option n at [n - 1]
  std::int32_t df = 0;                    // the date range the ration costing prints (DF, HF)
  std::int32_t hf = 0;

  bool option(ReportOption o) const {
    return parSol.at(static_cast<std::size_t>(static_cast<int>(o) - 1)) != 0;
  }
};

}  // namespace reports::data
