#include "tools/demo_folder.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/runtime/date.h"
#include "platform/text/cp1252.h"
#include "tools/demo_content.h"

namespace demo {

namespace {

double round2(double v) {
  return std::round(v * 100) / 100;
}

OutputRecord record(std::int16_t kind, std::int16_t code, const std::string& name) {
  OutputRecord r;
  r.shorts = {kind, code, 0, 0};
  r.strings[0] = name;
  return r;
}

std::int32_t day(int year, int month, int dayOfMonth) {
  return static_cast<std::int32_t>(runtime::dayNumber(year, month, dayOfMonth));
}

// Kilograms of each ingredient the selected formulas use for their production, and what they
// cost at today's prices.
struct Consumption {
  double kg = 0;
  double cost = 0;
};
std::map<std::int16_t, Consumption> consumption(const DataSet& d) {
  std::map<std::int16_t, Consumption> use;
  for (const Formula& f : d.formulas) {
    for (const FormulaIngredient& l : d.formulaIngredients) {
      if (l.formula != f.code || l.solucion <= 0) continue;
      const double kg = l.solucion / 100 * f.produccion * 1000;
      use[l.ingredient].kg += kg;
      use[l.ingredient].cost += kg * l.precio;
    }
  }
  return use;
}

const Ingredient& ingredient(const DataSet& d, std::int16_t code) {
  return *std::find_if(d.ingredients.begin(), d.ingredients.end(),
                       [&](const Ingredient& i) { return i.code == code; });
}

// Cost per tonne of a formula.
double costTn(const Formula& f) {
  return round2(f.costo / f.batch * 1000);
}

// Usage change: this month's run against last month's, rations then ingredients by type.
std::vector<OutputRecord> usageChange(const DataSet& d) {
  std::vector<OutputRecord> out;
  for (const Formula& f : d.formulas) {
    OutputRecord r = record(1, f.code, f.name);
    r.longs[0] = day(2026, 11, 30);
    r.strings[1] = "B";
    r.reals[0] = costTn(f);                                         // cost now
    r.reals[1] = f.produccion;                                      // production now
    r.reals[2] = round2(costTn(f) * (0.94 + 0.01 * (f.code % 4)));  // cost before
    r.reals[3] = round2(f.produccion * 0.9);                        // production before
    out.push_back(r);
  }
  for (const auto& [code, use] : consumption(d)) {
    const Ingredient& i = ingredient(d, code);
    OutputRecord r = record(static_cast<std::int16_t>(i.tipo + 1), code, i.name);
    const double before = 0.88 + 0.02 * (code % 5);
    const double priceBefore = round2(i.precio * (0.9 + 0.03 * (code % 4)) * 1000) / 1000;
    r.reals[0] = round2(use.kg);
    r.reals[1] = round2(use.cost);
    r.reals[2] = round2(use.kg * before);
    r.reals[3] = round2(use.kg * before * priceBefore);
    r.reals[5] = i.precio;
    r.reals[6] = priceBefore;
    out.push_back(r);
  }
  return out;
}

// Ration costing: each formula as made on two dates, historic and replacement cost per tonne.
std::vector<OutputRecord> rationCosting(const DataSet& d) {
  std::vector<OutputRecord> out;
  for (const auto& [date, letter, factor] :
       {std::tuple{day(2026, 10, 31), "A", 0.95}, std::tuple{day(2026, 11, 30), "B", 1.0}}) {
    for (const Formula& f : d.formulas) {
      OutputRecord r = record(f.code, 0, f.name);
      r.longs = {date, static_cast<std::int32_t>(f.produccion * 1000 * factor), 0};
      r.strings[1] = letter;
      r.reals[0] = round2(costTn(f) * factor * 0.97);  // historic
      r.reals[1] = round2(costTn(f) * factor);         // replacement
      out.push_back(r);
    }
  }
  return out;
}

// Grouped solutions: the four formulas side by side.
std::vector<OutputRecord> groupedSolutions(const DataSet& d) {
  std::vector<OutputRecord> out;
  OutputRecord names = record(0, 1, "");
  for (std::size_t i = 0; i < d.formulas.size() && i < 5; ++i)
    names.strings[i] = d.formulas[i].name;
  out.push_back(names);
  std::map<std::int16_t, std::array<double, 5>> ingredients;
  for (std::size_t i = 0; i < d.formulas.size() && i < 5; ++i) {
    for (const FormulaIngredient& l : d.formulaIngredients) {
      if (l.formula == d.formulas[i].code && l.solucion > 0)
        ingredients[l.ingredient][i] = l.solucion;
    }
  }
  const std::size_t n = std::min<std::size_t>(d.formulas.size(), 5);
  for (const auto& [code, values] : ingredients) {
    OutputRecord r = record(1, code, "");
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += r.reals[i] = values[i];
    r.reals[5] = round2(sum / static_cast<double>(n) * 100) / 100;
    out.push_back(r);
  }
  // The rations' costs ride on the last ingredient record.
  for (std::size_t i = 0; i < n; ++i) out.back().reals[6 + i] = costTn(d.formulas[i]);
  std::map<std::int16_t, std::array<double, 5>> nutrients;
  for (std::size_t i = 0; i < n; ++i) {
    for (const FormulaNutrient& l : d.formulaNutrients) {
      if (l.formula == d.formulas[i].code) nutrients[l.nutrient][i] = l.solucion;
    }
  }
  for (const auto& [code, values] : nutrients) {
    OutputRecord r = record(2, code, "");
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += r.reals[i] = values[i];
    r.reals[5] = std::round(sum / static_cast<double>(n) * 10000) / 10000;
    out.push_back(r);
  }
  // The last record heads the nutrient block.
  OutputRecord last = names;
  last.shorts = {9, 1, 0, 0};
  out.push_back(last);
  return out;
}

// Weighted cost: the month's production of each formula and the ingredients it took.
std::vector<OutputRecord> weightedCost(const DataSet& d) {
  std::vector<OutputRecord> out;
  for (const Formula& f : d.formulas) {
    OutputRecord r = record(1, f.code, f.name);
    r.longs[0] = f.batch;
    r.reals[0] = f.produccion;
    r.reals[1] = costTn(f);
    out.push_back(r);
  }
  double tonnes = 0, cost = 0;
  const auto use = consumption(d);
  for (const auto& [code, u] : use) {
    tonnes += u.kg / 1000;
    cost += u.cost;
  }
  for (const auto& [code, u] : use) {
    OutputRecord r = record(2, code, ingredient(d, code).name);
    r.reals[0] = round2(u.kg / 1000);
    r.reals[2] = round2(u.cost);
    r.reals[3] = ingredient(d, code).precio;
    r.reals[4] = round2(u.kg / 1000 / tonnes * 100);
    r.reals[5] = round2(u.cost / cost * 100);
    out.push_back(r);
  }
  return out;
}

// Writes `rows` (row, column, number or text) as the one sheet of an .xlsx at `path`.
struct Cell {
  int row, column;
  double number;
  std::string text;  // UTF-8; used when not empty
};
bool writeWorkbook(const std::string& path, const std::vector<Cell>& cells, std::string& error) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) {
    error = "cannot create " + path;
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (const Cell& c : cells) {
    const auto row = static_cast<lxw_row_t>(c.row - 1);
    const auto column = static_cast<lxw_col_t>(c.column - 1);
    if (c.text.empty()) {
      worksheet_write_number(sheet, row, column, c.number, nullptr);
    } else {
      worksheet_write_string(sheet, row, column, c.text.c_str(), nullptr);
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Report 92's workbook: the matrix export's layout (ingredient codes across row 2 from column
// C, names on row 3, prices on row 4, nutrient k on row k + 4): November's price list and a
// new ingredient, a peanut meal.
bool writeMatrixWorkbook(const DataSet& d, std::string& error) {
  std::vector<Cell> cells;
  for (const Nutrient& n : d.nutrients) {
    cells.push_back({n.code + 4, 1, static_cast<double>(n.code), ""});
    cells.push_back({n.code + 4, 2, 0, text::toUtf8(n.name)});
  }
  int column = 3;
  for (const Ingredient& i : d.ingredients) {
    cells.push_back({2, column, static_cast<double>(i.code), ""});
    cells.push_back({3, column, 0, text::toUtf8(i.name)});
    cells.push_back({4, column, std::round(i.precio * 1.04 * 1000) / 1000, ""});
    for (const MatrixValue& m : d.matrix) {
      if (m.ingredient == i.code) cells.push_back({m.nutrient + 4, column, m.valor, ""});
    }
    ++column;
  }
  const double peanut[] = {41.0, 2.60, 9.0, 6.5, 0.20, 0.18, 0.03, 1.50, 0.45, 5.5};
  cells.push_back({2, column, 21, ""});
  cells.push_back({3, column, 0, "Harina de maní"});
  cells.push_back({4, column, 0.305, ""});
  for (int k = 0; k < 10; ++k) cells.push_back({k + 5, column, peanut[k], ""});
  return writeWorkbook(kDemoMatrixWorkbook, cells, error);
}

// Report 93's workbook: nutrient codes across row 1 from column B, their names on row 2, one
// ingredient a row from row 4 with its name in column A; a nutrient the complex lacks
// (threonine) comes with it.
bool writeMatrizcl(const DataSet& d, std::string& error) {
  std::vector<Cell> cells;
  int column = 2;
  for (const Nutrient& n : d.nutrients) {
    cells.push_back({1, column, static_cast<double>(n.code), ""});
    cells.push_back({2, column++, 0, text::toUtf8(n.name)});
  }
  cells.push_back({1, column, 11, ""});
  cells.push_back({2, column, 0, "Treonina"});
  struct Row {
    const char* name;
    double values[11];
  };
  const Row rows[] = {
      {"Harina de maní", {41.0, 2.60, 9.0, 6.5, 0.20, 0.18, 0.03, 1.50, 0.45, 5.5, 1.10}},
      {"Soja desactivada", {36.0, 3.35, 5.5, 18.5, 0.25, 0.20, 0.02, 2.25, 0.50, 5.0, 1.40}},
      {"Gluten meal 60%", {60.0, 3.70, 1.5, 2.5, 0.05, 0.15, 0.05, 1.00, 1.40, 2.0, 2.00}},
  };
  int row = 4;
  for (const Row& r : rows) {
    cells.push_back({row, 1, 0, r.name});
    for (int k = 0; k < 11; ++k) cells.push_back({row, k + 2, r.values[k], ""});
    ++row;
  }
  return writeWorkbook(kDemoMatrizcl, cells, error);
}

}  // namespace

std::vector<OutputRecord> demoOutput(const DataSet& d, int reporte) {
  switch (reporte) {
    case 10:
    case 30:
      return rationCosting(d);
    case 11:
    case 31:
      return groupedSolutions(d);
    case 12:
    case 32:
      return weightedCost(d);
    default:
      return usageChange(d);
  }
}

bool writeDemoFolder(int reporte, std::string& error) {
  const DataSet d = demoDataSet();
  return writeTables(d, error) && writeOutput(demoOutput(d, reporte), error) &&
         writeVelmIni(".", reporte, demoVelmKeys(), error) && writeMatrixWorkbook(d, error) &&
         writeMatrizcl(d, error);
}

}  // namespace demo
