#pragma once
// A data folder's contents as plain records, and the writer that stores them as the table
// files of the current folder (through the table-file driver, in the declared layouts) plus
// velm.ini. Texts are Windows-1252.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct Complex {
  std::int16_t code = 0;
  std::string name;
  std::string company;
  std::int16_t batch = 1000;
};

struct Ingredient {
  std::int16_t complex = 0;
  std::int16_t code = 0;
  std::string name;
  double matSeca = 88;  // dry matter, percent
  std::uint8_t tipo = 1;
  bool disponible = true;
  double precio = 0;          // per kilogram
  std::string unidad = "K";   // ING:UNIDAD, "K" for kilograms
  double disponibilidad = 0;  // ING:DISPONIBILIDAD
};

struct Nutrient {
  std::int16_t code = 0;
  std::string name;
  std::string unit;  // NUT:EXPRESADO
};

struct Formula {
  std::int16_t complex = 0;
  std::int16_t code = 0;
  std::string name;
  std::int16_t batch = 1000;
  double base = 88;
  double produccion = 0;
  bool selected = true;
  bool feasible = true;
  bool active = true;
  double costo = 0;
};

struct FormulaIngredient {
  std::int16_t complex = 0;
  std::int16_t formula = 0;
  std::int16_t ingredient = 0;
  double solucion = 0;  // percent of the formula; 0 or below: rejected
  double precio = 0;
  bool activo = true;
  double minimo = 0;
  double maximo = 100;
  double minSens = 0;
  double maxSens = 0;
  double ahorroMax = 0;
  std::string ordens;  // sort text, blank for most lines
  // Reports on usage, participation, sensitivity and prices.
  double sinRedondeos = 0;
  double ilimitado = 0;
  double limFlex = 0;
  double limLin = 0;
  double ahorroFlex = 0;
  double ahorroLin = 0;
  double pesosLin = 0;
  double pesosFlex = 0;
  double pesosMax = 0;
  double inclusionMin = 0;
  double inclusionMax = 0;
};

struct FormulaNutrient {
  std::int16_t complex = 0;
  std::int16_t formula = 0;
  std::int16_t nutrient = 0;
  double solucion = 0;
  double minimo = 0;
  double maximo = 0;
  double ahorroMax = 0;
  // The sensitivity report's figures.
  double ilimitado = 0;
  double limFlex = 0;
  double limLin = 0;
  double ahorroFlex = 0;
  double ahorroLin = 0;
  double pesosLin = 0;
  double pesosFlex = 0;
  double pesosMax = 0;
};

struct MatrixValue {
  std::int16_t complex = 0;
  std::int16_t ingredient = 0;
  std::int16_t nutrient = 0;
  double valor = 0;
};

// TAGING: the ingredients marked for the ingredient listings.
struct Tag {
  std::int16_t complex = 0;
  std::int32_t ingredient = 0;
};

// PARAMETROS record 1. The flags in the order the report options use them: RECHAZADOS,
// PRECIOSSOMBRA, PRECIOS, KILOS, PORCENTAJES, ANALISISLIMITES, NUTRIENTES,
// ANALISISNUTRIENTES, LIMITES, LIMITESN.
struct Parameters {
  std::int16_t ultComplejo = 1;
  std::array<std::uint8_t, 10> options{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Nutrient matrix: a nutrient computed from others by its formula ("N3*0.5+N10"), and a content
// that the formulation program computes from a formula of its own.
struct NutrientFormula {
  std::int16_t nutrient = 0;
  std::string formula;
  bool calculado = true;
};
struct ContentFormula {
  std::int16_t complex = 0;
  std::int16_t ingredient = 0;
  std::int16_t nutrient = 0;
  std::string formula;
  bool automatico = true;
};

struct DataSet {
  std::vector<Complex> complexes;
  std::vector<Ingredient> ingredients;
  std::vector<Nutrient> nutrients;
  std::vector<Formula> formulas;
  std::vector<FormulaIngredient> formulaIngredients;
  std::vector<FormulaNutrient> formulaNutrients;
  std::vector<MatrixValue> matrix;
  Parameters parameters;
  // Nutrient matrix: applied to the NUTRIENTES and ING_NUT records of the same codes.
  std::vector<NutrientFormula> nutrientFormulas;
  std::vector<ContentFormula> contentFormulas;
  std::vector<Tag> tags;
};

// Creates (replacing) the table files of the data set in the current folder and stores every
// record; false with a message on the first failure.
bool writeTables(const DataSet& data, std::string& error);

// velm.ini of `folder` with section "parametros" and the report number, written whole or not
// at all (a failed write leaves the old file).
bool writeVelmIni(const std::string& folder, int reporte, std::string& error);

// The same with more keys of section "parametros" after "reporte" ("selectnut", "tipoing1"..),
// their values written as given (Windows-1252).
bool writeVelmIni(const std::string& folder, int reporte,
                  const std::vector<std::pair<std::string, std::string>>& keys, std::string& error);

// ---- OUTPUT, the formulation program's hand-over to the comparison and costing reports ----
struct OutputRecord {
  std::array<std::int16_t, 4> shorts{};  // OUT:SHORT1 to OUT:SHORT4
  std::array<std::string, 5> strings;    // OUT:STRING1 to OUT:STRING5
  std::array<std::int32_t, 3> longs{};   // OUT:LONG1 to OUT:LONG3
  std::array<double, 12> reals{};        // OUT:REAL1 to OUT:REAL12
};

// Creates (replacing) OUTPUT.TPS in the current folder with `records` in this order.
bool writeOutput(const std::vector<OutputRecord>& records, std::string& error);

}  // namespace demo
