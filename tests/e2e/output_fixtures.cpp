/*
 * Builds the OUTPUT records for the four end-to-end reports and runs the built program over them.
 * Each record list mixes rows the report should print with rows of zero, negative or unused kinds,
 * codes or dates. The rows are listed out of order, so the tests also see the report sort and
 * filter them. writeData writes the lookup tables, OUTPUT and velm.ini into the current folder,
 * and runReport calls it and then runs the program there. rec is the common builder the other
 * fixtures extend.
 */
#include "tests/e2e/output_fixtures.h"

#include "platform/runtime/date.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"

namespace e2e {

namespace {

// Sets shorts to kind, code, 0, 0 and strings[0] to name. It copies reals into the first slots of
// r.reals, so the list must fit there; the longest list here has 11 values.
demo::OutputRecord rec(std::int16_t kind, std::int16_t code, const std::string& name,
                       std::vector<double> reals = {}) {
  demo::OutputRecord r;
  r.shorts = {kind, code, 0, 0};
  r.strings[0] = name;
  for (std::size_t i = 0; i < reals.size(); ++i) r.reals[i] = reals[i];
  return r;
}

}  // namespace

std::string longRationName() {
  return "Terminador de engorde de 35 letras.";
}

std::string longIngredientName() {
  return "Expeller de girasol molido fin";
}

// The day number is narrowed to int because the fixtures store it in a long field of the record.
int march15() {
  return static_cast<int>(runtime::dayNumber(2024, 3, 15));
}

int january10() {
  return static_cast<int>(runtime::dayNumber(2024, 1, 10));
}

std::vector<demo::OutputRecord> usageChangeOutput() {
  // Its reals are current cost, current production, previous cost and previous production. The
  // test expects $1,234.50, 12,000, $1,100.25 and 11,500.
  demo::OutputRecord iniciador = rec(1, 3, "Iniciador pollos", {1234.5, 12000, 1100.25, 11500});
  iniciador.longs[0] = march15();
  // Only the first letter of the version "B2" reaches the report.
  iniciador.strings[1] = "B2";
  demo::OutputRecord terminador = rec(1, 1, longRationName());
  terminador.longs[0] = 2;  // below 4: no calendar date
  terminador.strings[1] = "A";
  return {
      iniciador,
      terminador,
      rec(2, 5, text::ansi("Maíz molido"), {12.5, 1500, 10, 1200, 0, 0.2, 0.18}),
      rec(2, 2, "Harina de soja", {12345.5, 12345, 12500, 13000, 0, 0.4125, 0.39}),
      rec(4, 7, longIngredientName(), {10, 1200, 12.5, 1500, 0, 1.5, 1.25}),
      rec(7, 9, "Sal", {0.5, 0, 0.5, 0, 0, 0, 0}),
      rec(8, 1, "Nunca"),
      rec(0, 3, "Tampoco"),
      rec(-1, 2, "Antes"),
  };
}

std::vector<std::pair<std::string, std::string>> usageChangeLabels() {
  return {{"tipoing1", "Forrajes"},
          {"tipoing2", "Granos"},
          {"tipoing4", "Concentrados proteicos"},
          {"tipoing5", "Aditivos"},
          {"tipoing6", "Minerales"}};
}

std::vector<demo::OutputRecord> rationCostingOutput() {
  // The ration code goes into shorts[0] and the second short is 0. longs holds the date and the
  // production, and reals holds the historic and replacement costs.
  const auto version = [](int date, std::int16_t ration, const std::string& name,
                          const std::string& letter, int production, double historic,
                          double replacement) {
    demo::OutputRecord r = rec(ration, 0, name, {historic, replacement});
    r.longs = {date, production, 0};
    r.strings[1] = letter;
    return r;
  };
  // The last three rows have a negative date, a negative ration code, or a zero ration code with
  // zero date. None of them appears in the expected document.
  return {version(march15(), 2, text::ansi("Ración dos"), "C7", 15000, 1234.5, 1300),
          version(march15(), 1, longRationName(), "A", 1234567, 0, 98765.43),
          version(january10(), 5, "Cinco", "B", 500, 10, 11),
          version(2, 7, "X", "B1", 0, 0, 0),
          version(-1, 3, "Fecha negativa", "Z", 1, 1, 1),
          version(0, -2, "Ración negativa", "Z", 1, 1, 1),
          version(0, 0, "Sin clave", "Z", 1, 1, 1)};
}

std::vector<demo::OutputRecord> groupedSolutionsOutput() {
  // Up to five names go into strings, starting at index 0, and the record's own name stays empty.
  const auto named = [](std::int16_t kind, std::int16_t code, std::vector<std::string> names,
                        std::vector<double> reals) {
    demo::OutputRecord r = rec(kind, code, "", std::move(reals));
    for (std::size_t i = 0; i < names.size(); ++i) r.strings[i] = names[i];
    return r;
  };
  return {
      named(9, 1, {"Ultima", "", "Tercera", "Cuarta", "Quinta"}, {}),
      named(1, 7, {}, {40, 0, 0, 0, 0, 8, 110.5, 210, 0, 410, 510}),
      named(2, 99, {}, {1, 2, 3, 4, 5, 3}),
      named(0, 0, {"Sin clave"}, {}),
      named(1, 4, {}, {60, 10.5, 0, 25, 1234.5, 266, 100, 200, 300, 400, 500}),
      named(-1, 1, {"Antes"}, {}),
      named(0, 1,
            {text::ansi("Ración de pollitos inicio"), "Pollitos", "Ponedoras", text::ansi("Recría"),
             "Engorde final"},
            {}),
      named(2, 1, {}, {18.25, 20, 0, 0, 0, 7.65}),
  };
}

// Each kind-2 ingredient gives its tonnes, its cost total, its price per kilogram, its share of
// tonnes and its share of cost. The kind-3 and kind-0 rows are there to be left out.
std::vector<demo::OutputRecord> weightedCostOutput() {
  // A kind-1 ration row keeps kilograms per batch in longs[0], and tonnes and cost per tonne in
  // reals.
  const auto ration = [](std::int16_t code, const std::string& name, int kg, double tonnes,
                         double costTn) {
    demo::OutputRecord r = rec(1, code, name, {tonnes, costTn});
    r.longs[0] = kg;
    return r;
  };
  return {
      rec(2, 3, "Soja", {70, 0, 15000, 0.2143, 70, 71.43}),
      ration(2, "Engorde", 2000, 60, 200),
      rec(3, 1, "Otro", {5, 5, 5, 5, 5, 5}),
      rec(2, 1, text::ansi("Maíz"), {30, 0, 6000, 0.2, 30, 28.57}),
      rec(0, 5, "Nada", {1, 1, 1, 1, 1, 1}),
      ration(1, "Inicio", 1000, 40, 250),
  };
}

std::string writeData(int reporte, const std::vector<demo::OutputRecord>& output,
                      const std::vector<std::pair<std::string, std::string>>& iniKeys) {
  // Two complexes are written, and ultComplejo is 1. The report headers expect complex 1's names.
  demo::DataSet d;
  d.complexes = {{1, kOutputComplex, kOutputCompany, 1000}, {2, "Otra", "Otra", 1000}};
  d.parameters.ultComplejo = 1;
  d.ingredients = {{1, 4, text::ansi("Maíz"), 88, 1, true, 0.2}, {2, 7, "Otro", 88, 1, true, 0.2}};
  d.nutrients = {{1, text::ansi("Proteína bruta"), "%"}};
  std::string error;
  // The writes stop at the first failure, and that step's error text is returned.
  if (!demo::writeTables(d, error) || !demo::writeOutput(output, error) ||
      !demo::writeVelmIni(".", reporte, iniKeys, error)) {
    return error;
  }
  return "";
}

std::string runReport(const std::string& program, int reporte,
                      const std::vector<demo::OutputRecord>& output,
                      const std::vector<std::pair<std::string, std::string>>& iniKeys) {
  if (std::string failure = writeData(reporte, output, iniKeys); !failure.empty()) return failure;
  std::string out;
  // XDG_CONFIG_HOME is expanded by the shell to a config folder in the run folder. Standard input
  // comes from /dev/null, so the program cannot wait on input.
  const int status =
      runCommand("XDG_CONFIG_HOME=\"$PWD/config\" " + program + " </dev/null 2>&1", &out);
  return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + out;
}

}  // namespace e2e
