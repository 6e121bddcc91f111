/*
 * Builds the demo data sets in memory from constant tables of ingredients, nutrients and formulas.
 * firstDemoDataSet turns those tables into records, with ingredient and nutrient codes taken as
 * table index plus one and formula codes from 101, and converts the Spanish names to Windows-1252.
 * demoDataSet takes that result and changes it in place: it adds sensitivity figures, stock and
 * listing marks, and relies on the record order firstDemoDataSet produced. generatedDataSet builds
 * a synthetic set of any size for benchmarks. jitter and four keep every figure reproducible from
 * run to run.
 */
#include "tools/demo_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/cp1252.h"

namespace demo {

namespace {

// An ingredient's table index plus one is its code, and nutrients[k] belongs to kNutrients[k].
struct IngredientDef {
  const char* name;  // UTF-8 here, stored as Windows-1252
  double price;
  double matSeca;
  std::uint8_t tipo;  // 1 grains, 2 proteins, 3 minerals, 4 fats, 5 additives, 6 forages
  double nutrients[10];
};

// Per ingredient the values of the 10 nutrients below, in their order.
constexpr IngredientDef kIngredients[] = {
    {"Maíz molido", 0.182, 88.0, 1, {8.5, 3.30, 2.2, 3.8, 0.02, 0.08, 0.02, 0.24, 0.18, 1.3}},
    {"Sorgo granífero", 0.165, 88.5, 1, {9.0, 3.20, 2.5, 3.0, 0.03, 0.09, 0.01, 0.22, 0.16, 1.7}},
    {"Harina de soja 44%",
     0.412,
     89.0,
     2,
     {44.0, 2.45, 6.0, 1.5, 0.30, 0.22, 0.02, 2.80, 0.62, 6.5}},
    {"Harina de girasol",
     0.268,
     90.0,
     2,
     {32.0, 1.70, 22.0, 1.8, 0.35, 0.25, 0.02, 1.10, 0.70, 6.8}},
    {"Afrechillo de trigo",
     0.139,
     88.0,
     1,
     {15.5, 1.90, 10.0, 4.0, 0.12, 0.30, 0.05, 0.60, 0.23, 5.5}},
    {"Expeller de soja", 0.455, 91.0, 2, {40.0, 3.10, 5.5, 7.0, 0.28, 0.20, 0.02, 2.50, 0.58, 6.0}},
    {"Harina de carne",
     0.390,
     94.0,
     2,
     {45.0, 2.30, 2.0, 10.0, 9.50, 4.50, 0.70, 2.30, 0.60, 30.0}},
    {"Harina de pescado",
     0.780,
     92.0,
     2,
     {62.0, 2.90, 1.0, 8.0, 5.00, 2.80, 0.50, 4.80, 1.70, 18.0}},
    {"Conchilla", 0.045, 99.0, 3, {0.0, 0.00, 0.0, 0.0, 38.0, 0.00, 0.05, 0.00, 0.00, 95.0}},
    {"Fosfato bicálcico",
     0.520,
     98.0,
     3,
     {0.0, 0.00, 0.0, 0.0, 23.0, 18.0, 0.05, 0.00, 0.00, 90.0}},
    {"Sal común", 0.060, 99.5, 3, {0.0, 0.00, 0.0, 0.0, 0.00, 0.00, 39.0, 0.00, 0.00, 99.0}},
    {"Aceite de soja", 0.980, 99.5, 4, {0.0, 8.80, 0.0, 99.0, 0.00, 0.00, 0.00, 0.00, 0.00, 0.0}},
    {"Núcleo vitamínico",
     2.450,
     95.0,
     5,
     {0.0, 0.00, 0.0, 0.0, 12.0, 6.00, 4.00, 0.00, 0.00, 60.0}},
    {"Lisina HCl", 1.850, 98.5, 5, {95.0, 4.10, 0.0, 0.0, 0.00, 0.00, 0.00, 78.0, 0.00, 0.5}},
    {"DL-Metionina", 3.100, 99.0, 5, {58.0, 5.00, 0.0, 0.0, 0.00, 0.00, 0.00, 0.00, 99.0, 0.3}},
    {"Cebada", 0.158, 88.0, 1, {11.0, 2.65, 5.0, 1.9, 0.06, 0.15, 0.03, 0.40, 0.18, 2.5}},
    {"Avena", 0.150, 89.0, 1, {11.5, 2.55, 10.5, 4.5, 0.08, 0.12, 0.05, 0.42, 0.20, 3.2}},
    {"Gluten feed", 0.175, 90.0, 2, {21.0, 1.80, 8.0, 2.5, 0.15, 0.35, 0.10, 0.60, 0.35, 6.0}},
    {"Harina de alfalfa",
     0.210,
     91.0,
     6,
     {17.0, 1.10, 24.0, 2.5, 1.40, 0.22, 0.10, 0.75, 0.25, 9.5}},
    {"Urea", 0.520, 99.0, 5, {281.0, 0.00, 0.0, 0.0, 0.00, 0.00, 0.00, 0.00, 0.00, 0.0}},
};

struct NutrientDef {
  const char* name;
  const char* unit;
};

// The table order gives the nutrient codes 1 to 10. The units are ASCII, so they are stored
// without conversion.
constexpr NutrientDef kNutrients[] = {
    {"Proteína bruta", "%"}, {"Energía metabolizable", "Mcal"},
    {"Fibra bruta", "%"},    {"Extracto etéreo", "%"},
    {"Calcio", "%"},         {"Fósforo disponible", "%"},
    {"Sodio", "%"},          {"Lisina", "%"},
    {"Metionina", "%"},      {"Cenizas", "%"},
};

struct Use {
  int ingredient;  // index into kIngredients
  double percent;
};

// Each formula has exactly ten used lines, which add up to 100 in the first formula. rejected
// lists table indexes of ingredients that appear in the formula with solution 0.
struct FormulaDef {
  const char* name;
  std::int16_t batch;
  double base;
  Use uses[10];
  int rejected[4];  // -1 where unused
};

constexpr FormulaDef kFormulas[] = {
    {"Iniciador parrilleros",
     1000,
     88.0,
     {{0, 55.20},
      {2, 30.10},
      {7, 3.50},
      {11, 4.10},
      {8, 1.40},
      {9, 1.90},
      {10, 0.35},
      {12, 0.50},
      {13, 0.25},
      {14, 2.70}},
     {1, 3, 19, -1}},
    {"Terminador parrilleros",
     2000,
     88.0,
     {{0, 62.40},
      {2, 22.30},
      {5, 6.00},
      {11, 4.50},
      {8, 1.30},
      {9, 1.60},
      {10, 0.30},
      {12, 0.50},
      {13, 0.20},
      {14, 0.90}},
     {6, 7, 15, 16}},
    {"Ponedoras fase 1",
     1500,
     89.0,
     {{0, 58.00},
      {1, 5.00},
      {2, 22.00},
      {8, 9.20},
      {9, 1.60},
      {10, 0.30},
      {11, 2.80},
      {12, 0.50},
      {14, 0.20},
      {4, 0.40}},
     {3, 5, 17, -1}},
    {"Cerdos engorde",
     2500,
     87.5,
     {{0, 60.00},
      {15, 8.00},
      {2, 18.50},
      {4, 8.00},
      {8, 1.20},
      {9, 1.10},
      {10, 0.40},
      {12, 0.60},
      {13, 0.30},
      {18, 1.90}},
     {16, 17, 6, 19}},
};

// Maps a table index to a code, so index 0 becomes code 1.
std::int16_t code(int index) {
  return static_cast<std::int16_t>(index + 1);
}

// A small deterministic spread, so the figures look like a solver's and not round numbers.
double jitter(int a, int b) {
  // Returns a value in [0, 1) for non-negative arguments; for example, jitter(0, 2) = fmod(22, 17)
  // / 17 = 5/17 ≈ 0.294.
  return std::fmod(a * 37.0 + b * 11.0, 17.0) / 17.0;
}

// Figures as the solver stores them: four decimals.
double four(double v) {
  // Rounds to four decimals; for example, 2/3 becomes 0.6667.
  return std::round(v * 10000) / 10000;
}

}  // namespace

// Two complexes are created, but only complex 1 receives ingredients, formulas and the matrix.
DataSet firstDemoDataSet() {
  DataSet d;
  const std::int16_t complex = 1;
  d.complexes.push_back(
      {complex, text::ansi("Planta Río Cuarto"), text::ansi("Balanceados del Sur S.A."), 1000});
  d.complexes.push_back(
      {2, text::ansi("Planta Villa María"), text::ansi("Balanceados del Sur S.A."), 2000});
  d.parameters.ultComplejo = complex;

  for (int i = 0; i < int(std::size(kIngredients)); ++i) {
    const IngredientDef& def = kIngredients[i];
    // Aggregate order is complex, code, name, matSeca, tipo, disponible, precio, and unidad and
    // disponibilidad keep their defaults. Urea, at index 19, is marked unavailable.
    d.ingredients.push_back({complex, code(i), text::ansi(def.name), def.matSeca, def.tipo,
                             /*disponible=*/i != 19, def.price});
    for (int n = 0; n < int(std::size(kNutrients)); ++n) {
      // Only nonzero contents become matrix records.
      if (def.nutrients[n] != 0) d.matrix.push_back({complex, code(i), code(n), def.nutrients[n]});
    }
  }
  for (int n = 0; n < int(std::size(kNutrients)); ++n) {
    d.nutrients.push_back({code(n), text::ansi(kNutrients[n].name), kNutrients[n].unit});
  }

  for (int f = 0; f < int(std::size(kFormulas)); ++f) {
    const FormulaDef& def = kFormulas[f];
    Formula formula;
    formula.complex = complex;
    // Formula codes run 101 to 104, apart from the ingredient codes 1 to 20.
    formula.code = static_cast<std::int16_t>(100 + f + 1);
    formula.name = text::ansi(def.name);
    formula.batch = def.batch;
    formula.base = def.base;
    // Twenty batches of production: batch 1000 gives 20 and batch 2000 gives 40, which the report
    // code treats as tonnes.
    formula.produccion = def.batch * 20.0 / 1000;
    double nutrientSum[10] = {};
    for (const Use& use : def.uses) {
      const IngredientDef& ing = kIngredients[use.ingredient];
      FormulaIngredient line;
      line.complex = complex;
      line.formula = formula.code;
      line.ingredient = code(use.ingredient);
      line.solucion = use.percent;
      line.precio = ing.price;
      line.minimo = 0;
      // The upper limit is 70 for lines above 20% and 10 otherwise, and ahorroMax is set only when
      // a line sits at that limit.
      line.maximo = use.percent > 20 ? 70 : 10;
      // minSens is negative and maxSens positive. For formula 0 and maize (price 0.182), jitter is
      // 0, so minSens = -0.0364 and maxSens = 0.0182.
      line.minSens = four(-(ing.price * (0.2 + 0.3 * jitter(f, use.ingredient))));
      line.maxSens = four(ing.price * (0.1 + 0.4 * jitter(use.ingredient, f)));
      line.ahorroMax = use.percent >= line.maximo - 0.001 ? four(ing.price * 0.15) : 0;
      d.formulaIngredients.push_back(line);
      // This is the cost of 1000 kg whatever the batch size; for example, 55.2% maize gives 552 kg
      // × 0.182 = 100.464.
      formula.costo += use.percent * 10 * ing.price;
      // Each nutrient is the inclusion-weighted sum of the ingredients' contents.
      for (int n = 0; n < 10; ++n) nutrientSum[n] += use.percent / 100 * ing.nutrients[n];
    }
    // Rejected lines carry only a price and a negative minSens, and -1 entries are skipped.
    for (const int r : def.rejected) {
      if (r < 0) continue;
      FormulaIngredient line;
      line.complex = complex;
      line.formula = formula.code;
      line.ingredient = code(r);
      line.solucion = 0;
      line.precio = kIngredients[r].price;
      line.minSens = four(-(kIngredients[r].price * (0.05 + 0.2 * jitter(r, f))));
      d.formulaIngredients.push_back(line);
    }
    for (int n = 0; n < 10; ++n) {
      FormulaNutrient line;
      line.complex = complex;
      line.formula = formula.code;
      line.nutrient = code(n);
      line.solucion = four(nutrientSum[n]);
      // The minimum is 95% of the content rounded down to two decimals, so 20.0 gives 19.0.
      // Nutrients 1, 4, 7 and 10 keep maximo 0, and the others get 120% rounded up.
      line.minimo = std::floor(nutrientSum[n] * 95) / 100;
      line.maximo = n % 3 == 0 ? 0 : std::ceil(nutrientSum[n] * 120) / 100;
      // Nutrient codes 1, 5 and 9 get a saving, and addSolverFigures makes exactly those nutrients
      // bind.
      line.ahorroMax = n % 4 == 0 ? four(1.5 + jitter(n, f)) : 0;
      d.formulaNutrients.push_back(line);
    }
    d.formulas.push_back(formula);
  }
  return d;
}

namespace {

// The solver's figures the first data set left at 0. Rounding leaves each percentage a little
// off the exact solution; one ingredient per formula sits at its maximum and one at its
// minimum, with the savings of relaxing each limit; every fourth nutrient binds at its minimum.
void addSolverFigures(DataSet& d) {
  // The counter advances over every line, rejected ones included, so the jitter inputs depend on a
  // line's position in the whole vector.
  int line = 0;
  for (FormulaIngredient& l : d.formulaIngredients) {
    ++line;
    // Rejected lines keep all their report figures at 0.
    if (l.solucion <= 0) continue;
    l.sinRedondeos = four(l.solucion + (jitter(line, l.ingredient) - 0.5) * 0.004);
    l.inclusionMin = four(l.solucion * (0.6 + 0.2 * jitter(l.ingredient, line)));
    // The inclusion range lies around the solution and is capped at 100%.
    l.inclusionMax = four(std::min(100.0, l.solucion * (1.2 + 0.5 * jitter(line, 3))));
  }
  for (const Formula& f : d.formulas) {
    int used = 0;
    // used counts only a formula's positive lines, in the order of its uses in kFormulas. In the
    // first formula the third such line is fish meal at 3.5% and the sixth is dicalcium phosphate
    // at 1.9%.
    for (FormulaIngredient& l : d.formulaIngredients) {
      if (l.formula != f.code || l.solucion <= 0) continue;
      ++used;
      const double tonnes = f.produccion;
      // The maximum is set to the solution so the limit binds, and the unlimited use lies above
      // it. In the minimum case below, ilimitado lies under the solution, so span is negative,
      // which is why abs is used.
      if (used == 3) {  // held down by its maximum
        l.maximo = l.solucion;
        l.ilimitado = four(l.solucion * 1.45);
        l.ahorroMax = four(l.precio * 0.18);
      } else if (used == 6) {  // held up by its minimum
        l.minimo = l.solucion;
        l.ilimitado = four(l.solucion * 0.4);
        l.ahorroMax = four(l.precio * 0.11);
      } else {
        continue;
      }
      // The linear and flexible limits sit 35% and 70% of the way toward the unlimited use. For
      // fish meal, 3.5 gives ilimitado 5.075 and span 1.575, so limFlex = 4.6025; ahorroMax =
      // 0.1404 and 20 tonnes give pesosMax = 1.575 × 0.1404 × 200 = 44.226.
      const double span = l.ilimitado - l.solucion;
      l.limLin = four(l.solucion + span * 0.35);
      l.ahorroLin = four(l.ahorroMax * 0.62);
      l.pesosLin = four(std::abs(span) * 0.35 * l.ahorroLin * tonnes * 10);
      l.limFlex = four(l.solucion + span * 0.7);
      l.ahorroFlex = four(l.ahorroMax * 0.85);
      l.pesosFlex = four(std::abs(span) * 0.7 * l.ahorroFlex * tonnes * 10);
      l.pesosMax = four(std::abs(span) * l.ahorroMax * tonnes * 10);
    }
    for (FormulaNutrient& n : d.formulaNutrients) {
      // Only nutrients given a saving in firstDemoDataSet are handled. Their ilimitado is 10%
      // under the solution, so span is positive and the limits move downward.
      if (n.formula != f.code || n.ahorroMax == 0) continue;
      n.minimo = n.solucion;
      n.ilimitado = four(n.solucion * 0.9);
      const double span = n.solucion - n.ilimitado;
      n.limLin = four(n.solucion - span * 0.4);
      n.ahorroLin = four(n.ahorroMax * 0.6);
      n.pesosLin = four(span * 0.4 * n.ahorroLin * f.produccion * 10);
      n.limFlex = four(n.solucion - span * 0.75);
      n.ahorroFlex = four(n.ahorroMax * 0.8);
      n.pesosFlex = four(span * 0.75 * n.ahorroFlex * f.produccion * 10);
      n.pesosMax = four(span * n.ahorroMax * f.produccion * 10);
    }
  }
}

}  // namespace

DataSet demoDataSet() {
  DataSet d = firstDemoDataSet();
  addSolverFigures(d);
  // Stock on hand, in kilograms.
  for (Ingredient& i : d.ingredients) {
    // Stock runs from 2000 to 50000 kg, rounded to whole kilograms and scaled by 0.1 for tipo 3
    // and above. For code 1, jitter = 7/17, so 2000 + 19764.7 rounds to 21765.
    i.disponibilidad = std::round(2000 + 48000 * jitter(i.code, 5)) * (i.tipo >= 3 ? 0.1 : 1);
  }
  // The ingredients marked for the listings: the grains and the protein meals.
  for (const Ingredient& i : d.ingredients) {
    // Only grains (tipo 1) and protein meals (tipo 2) are tagged.
    if (i.tipo <= 2) d.tags.push_back({i.complex, i.code});
  }
  return d;
}

std::vector<std::pair<std::string, std::string>> demoVelmKeys() {
  // These keys are written in this order after "reporte", and "planilla" names the workbook.
  return {{"selectnut", "1"},
          {"tipoing1", "Granos"},
          {"tipoing2", "Concentrados proteicos"},
          {"tipoing3", "Minerales"},
          {"tipoing4", "Grasas y aceites"},
          {"tipoing5", "Aditivos"},
          {"tipoing6", "Forrajes"},
          {"planilla", kDemoMatrixWorkbook}};
}

// All texts here are ASCII, so no conversion is needed.
DataSet generatedDataSet(int formulas, int ingredients, int nutrients) {
  DataSet d;
  const std::int16_t complex = 1;
  d.complexes.push_back({complex, "Planta de prueba", "Empresa de prueba", 1000});
  for (int i = 0; i < ingredients; ++i) {
    d.ingredients.push_back(
        {complex, code(i), "Ingrediente " + std::to_string(i + 1), 88, 1, true, 0.1 + 0.01 * i});
  }
  for (int n = 0; n < nutrients; ++n) {
    d.nutrients.push_back({code(n), "Nutriente " + std::to_string(n + 1), "%"});
  }
  // Integer division sets the number of rejected ingredients; for example, 10 ingredients give 2
  // rejected and 8 used.
  const int rejected = ingredients / 4;
  const int used = ingredients - rejected;
  for (int f = 0; f < formulas; ++f) {
    const auto formula = static_cast<std::int16_t>(f + 1);
    d.formulas.push_back(
        {complex, formula, "Formula " + std::to_string(f + 1), 1000, 88, 20, true, true, true, 0});
    for (int i = 0; i < ingredients; ++i) {
      FormulaIngredient line;
      line.complex = complex;
      line.formula = formula;
      line.ingredient = code(i);
      // Used lines get about 100/used each, plus 0.001 × (i % 7), so a formula's total ends
      // slightly above 100. The last quarter of the ingredients get 0.
      line.solucion = i < used ? 100.0 / used + 0.001 * (i % 7) : 0;
      line.precio = 0.1 + 0.01 * i;
      line.minSens = -0.01 * (i % 5);
      line.maxSens = 0.02 * (i % 3);
      line.ahorroMax = i % 6 == 0 ? 0.05 : 0;
      d.formulaIngredients.push_back(line);
    }
    for (int n = 0; n < nutrients; ++n) {
      d.formulaNutrients.push_back(
          {complex, formula, code(n), 1.0 + n * 0.5, 0.9 + n * 0.5, 2.0 + n, n % 4 == 0 ? 0.7 : 0});
    }
  }
  return d;
}

}  // namespace demo
