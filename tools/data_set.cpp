/*
 * Writes a demo data set into table files, and also writes velm.ini and output records.
 * writeTables first keeps one Complex per distinct company, then calls store once per table in a
 * fixed order. Because the calls are joined with &&, the first table that fails stops the rest and
 * leaves its message in `error`. store drives a TableFile through create, open, stream, then
 * clear, fill and add per item, and finally flush and close. The nutrient and matrix fills also
 * lay matching formula entries from the data set over each record, and writeVelmIni builds
 * CRLF-ended ini text and hands it to output::replaceFile.
 */
#include "tools/data_set.h"

#include <functional>
#include <string>

#include "platform/files/table_file.h"
#include "platform/output/output.h"
#include "tables/complex_code.h"
#include "tables/layouts.h"
#include "tables/table_fields.h"

namespace demo {

namespace {

namespace T = tables;

// Creates the file, then stores one record per item, each from a cleared buffer. `Record` is
// the record type of `layout`: `fill` sets that layout's fields only.
template <typename Record, typename Item>
bool store(const files::Layout& layout, const std::vector<Item>& items,
           const std::function<void(Record, const Item&)>& fill, std::string& error) {
  // Errors are read from files::errorCode() after each step rather than from return values, so
  // open is only tried when create succeeded.
  files::TableFile file(layout);
  file.create();
  if (files::errorCode() == files::kNoError) file.open();
  if (files::errorCode() != files::kNoError) {
    // The message is prefixed with the layout's file name so the caller can tell which table
    // failed.
    error = layout.fileName + ": " + files::errorText();
    return false;
  }
  file.stream();
  for (const Item& item : items) {
    // Clearing before each fill means fields that fill does not set, such as CALCULADO for a
    // nutrient without a formula, are stored cleared rather than carried over from the previous
    // record.
    file.clear();
    fill(Record(file.record()), item);
    file.add();
    // Checked after every add. On failure the file is closed and the loop stops, so records
    // already added remain and later items are not written.
    if (files::errorCode() != files::kNoError) {
      error = layout.fileName + ": " + files::errorText();
      file.close();
      return false;
    }
  }
  // An empty `items` still creates the file and returns true with no records in it.
  file.flush();
  file.close();
  return true;
}

void fillComplex(T::COM::Record r, const Complex& c) {
  T::COM::CODIGO.set(r, c.code);
  T::COM::NOMBRE.set(r, c.name);
  T::COM::EMPRESA.set(r, c.company);
  T::COM::BATCH.set(r, c.batch);
}

// Fed from the deduplicated company list, so each company name gets one record.
void fillCompany(T::EMP::Record r, const Complex& c) {
  T::EMP::NOMBRE.set(r, c.company);
}

void fillParameters(T::PAR::Record r, const Parameters& p) {
  // The single parameters record always has code 1.
  T::PAR::CODIGO.set(r, 1);
  T::PAR::ULTCOMPLEJO.set(r, p.ultComplejo);
  const auto& o = p.options;
  // `options` is read by index 0 through 9, so it needs at least ten entries.
  T::PAR::RECHAZADOS.set(r, o[0]);
  T::PAR::PRECIOSSOMBRA.set(r, o[1]);
  T::PAR::PRECIOS.set(r, o[2]);
  T::PAR::KILOS.set(r, o[3]);
  T::PAR::PORCENTAJES.set(r, o[4]);
  T::PAR::ANALISISLIMITES.set(r, o[5]);
  T::PAR::NUTRIENTES.set(r, o[6]);
  T::PAR::ANALISISNUTRIENTES.set(r, o[7]);
  T::PAR::LIMITES.set(r, o[8]);
  T::PAR::LIMITESN.set(r, o[9]);
}

void fillIngredient(T::ING::Record r, const Ingredient& i) {
  T::ING::COMPLEJO.set(r, i.complex);
  T::ING::CODIGO.set(r, i.code);
  T::ING::NOMBRE.set(r, i.name);
  T::ING::UNIDAD.set(r, i.unidad);
  (void)T::ING::MATSECA.set(r, i.matSeca);
  T::ING::TIPO.set(r, i.tipo);
  // Flags are stored as 1 or 0.
  T::ING::DISPONIBLE.set(r, i.disponible ? 1 : 0);
  (void)T::ING::PRECIO.set(r, i.precio);
  (void)T::ING::DISPONIBILIDAD.set(r, i.disponibilidad);
}

void fillNutrient(T::NUT::Record r, const Nutrient& n) {
  T::NUT::CODIGO.set(r, n.code);
  T::NUT::NOMBRE.set(r, n.name);
  T::NUT::EXPRESADO.set(r, n.unit);
}

void fillFormula(T::FOR::Record r, const Formula& f) {
  T::FOR::COMPLEJO.set(r, f.complex);
  T::FOR::CODIGO.set(r, f.code);
  T::FOR::NOMBRE.set(r, f.name);
  T::FOR::PRODUCCION.set(r, f.produccion);
  T::FOR::BATCH.set(r, f.batch);
  T::FOR::COSTO.set(r, f.costo);
  T::FOR::FACTIBLE.set(r, f.feasible ? 1 : 0);
  T::FOR::SELECCIONADA.set(r, f.selected ? 1 : 0);
  T::FOR::ACTIVA.set(r, f.active ? 1 : 0);
  (void)T::FOR::BASE.set(r, f.base);
}

void fillFormulaIngredient(T::F_I::Record r, const FormulaIngredient& l) {
  T::F_I::COMPLEJO.set(r, l.complex);
  T::F_I::FORMULA.set(r, l.formula);
  T::F_I::INGREDIENTE.set(r, l.ingredient);
  T::F_I::PRECIO.set(r, l.precio);
  T::F_I::ACTIVO.set(r, l.activo ? 1 : 0);
  (void)T::F_I::MINIMO.set(r, l.minimo);
  (void)T::F_I::MAXIMO.set(r, l.maximo);
  T::F_I::SOLUCION.set(r, l.solucion);
  // The kilo value is derived from the solution, e.g. solucion 12.5 gives SOLKILOS 125.
  T::F_I::SOLKILOS.set(r, l.solucion * 10);
  T::F_I::AHORROMAX.set(r, l.ahorroMax);
  T::F_I::MIN_SENS.set(r, l.minSens);
  T::F_I::MAX_SENS.set(r, l.maxSens);
  T::F_I::ORDENS.set(r, l.ordens);
  T::F_I::SINREDONDEOS.set(r, l.sinRedondeos);
  T::F_I::ILIMITADO.set(r, l.ilimitado);
  T::F_I::LIMFLEX.set(r, l.limFlex);
  T::F_I::LIMLIN.set(r, l.limLin);
  T::F_I::AHORROFLEX.set(r, l.ahorroFlex);
  T::F_I::AHORROLIN.set(r, l.ahorroLin);
  T::F_I::PESOSLIN.set(r, l.pesosLin);
  T::F_I::PESOSFLEX.set(r, l.pesosFlex);
  T::F_I::PESOSMAX.set(r, l.pesosMax);
  T::F_I::INCLUSIONMIN.set(r, l.inclusionMin);
  T::F_I::INCLUSIONMAX.set(r, l.inclusionMax);
}

void fillFormulaNutrient(T::F_N::Record r, const FormulaNutrient& n) {
  T::setComplexCode(r, T::F_N::COMPLEJO, n.complex);
  T::F_N::FORMULA.set(r, n.formula);
  T::F_N::NUTRIENTE.set(r, n.nutrient);
  (void)T::F_N::MINIMO.set(r, n.minimo);
  (void)T::F_N::MAXIMO.set(r, n.maximo);
  T::F_N::SOLUCION.set(r, n.solucion);
  T::F_N::AHORROMAX.set(r, n.ahorroMax);
  // IMPRIMIR is set to 1 on every formula-nutrient record, whatever the data set holds.
  T::F_N::IMPRIMIR.set(r, 1);
  T::F_N::ILIMITADO.set(r, n.ilimitado);
  T::F_N::LIMFLEX.set(r, n.limFlex);
  T::F_N::LIMLIN.set(r, n.limLin);
  T::F_N::AHORROFLEX.set(r, n.ahorroFlex);
  T::F_N::AHORROLIN.set(r, n.ahorroLin);
  T::F_N::PESOSLIN.set(r, n.pesosLin);
  T::F_N::PESOSFLEX.set(r, n.pesosFlex);
  T::F_N::PESOSMAX.set(r, n.pesosMax);
}

void fillMatrix(T::I_N::Record r, const MatrixValue& m) {
  T::I_N::COMPLEJO.set(r, m.complex);
  T::I_N::INGREDIENTE.set(r, m.ingredient);
  T::I_N::NUTRIENTE.set(r, m.nutrient);
  T::I_N::VALOR.set(r, m.valor);
}

void fillTag(T::TAG1::Record r, const Tag& t) {
  T::TAG1::COMPLEJO.set(r, t.complex);
  T::TAG1::INGREDIENTE.set(r, t.ingredient);
}

// Nutrient matrix: the formulas of the data set laid over the records they name.
void fillNutrientWithFormula(const DataSet& d, T::NUT::Record r, const Nutrient& n) {
  fillNutrient(r, n);
  // Every matching entry is applied in turn, so with duplicate entries for one nutrient the last
  // one wins. With no match, CALCULADO and FORMULA stay as clear() left them.
  for (const NutrientFormula& f : d.nutrientFormulas) {
    if (f.nutrient != n.code) continue;
    T::NUT::CALCULADO.set(r, f.calculado ? 1 : 0);
    T::NUT::FORMULA.set(r, f.formula);
  }
}
void fillMatrixWithFormula(const DataSet& d, T::I_N::Record r, const MatrixValue& m) {
  fillMatrix(r, m);
  // A content formula applies only when complex, ingredient and nutrient all match the matrix
  // value.
  for (const ContentFormula& f : d.contentFormulas) {
    if (f.complex != m.complex || f.ingredient != m.ingredient || f.nutrient != m.nutrient)
      continue;
    T::I_N::AUTOMATICO.set(r, f.automatico ? 1 : 0);
    T::I_N::FORMULA.set(r, f.formula);
  }
}

}  // namespace

bool writeTables(const DataSet& d, std::string& error) {
  // Keeps the first Complex seen for each company name, in first-seen order. For example,
  // complexes A (company X), B (X) and C (Y) give [A, C].
  std::vector<Complex> companies;
  for (const Complex& c : d.complexes) {
    bool seen = false;
    for (const Complex& k : companies) seen = seen || k.company == c.company;
    if (!seen) companies.push_back(c);
  }
  // Tables are written in this order. Tables written before a failing one are left on disk, and
  // the ones after it are not attempted.
  return store<T::COM::Record, Complex>(T::complejosLayout(), d.complexes, fillComplex, error) &&
         store<T::EMP::Record, Complex>(T::empresasLayout(), companies, fillCompany, error) &&
         store<T::PAR::Record, Parameters>(T::parametrosLayout(), {d.parameters}, fillParameters,
                                           error) &&
         store<T::ING::Record, Ingredient>(T::ingredientesLayout(), d.ingredients, fillIngredient,
                                           error) &&
         store<T::NUT::Record, Nutrient>(
             T::nutrientesLayout(), d.nutrients,
             [&d](T::NUT::Record r, const Nutrient& n) { fillNutrientWithFormula(d, r, n); },
             error) &&
         store<T::FOR::Record, Formula>(T::formulasLayout(), d.formulas, fillFormula, error) &&
         store<T::F_I::Record, FormulaIngredient>(T::forIngLayout(), d.formulaIngredients,
                                                  fillFormulaIngredient, error) &&
         store<T::F_N::Record, FormulaNutrient>(T::forNutLayout(), d.formulaNutrients,
                                                fillFormulaNutrient, error) &&
         store<T::I_N::Record, MatrixValue>(
             T::ingNutLayout(), d.matrix,
             [&d](T::I_N::Record r, const MatrixValue& m) { fillMatrixWithFormula(d, r, m); },
             error) &&
         store<T::TAG1::Record, Tag>(T::tagingLayout(), d.tags, fillTag, error);
}

// Same file, with no keys beyond reporte.
bool writeVelmIni(const std::string& folder, int reporte, std::string& error) {
  return writeVelmIni(folder, reporte, {}, error);
}

bool writeVelmIni(const std::string& folder, int reporte,
                  const std::vector<std::pair<std::string, std::string>>& keys,
                  std::string& error) {
  // An empty folder means the current folder; the name is joined with '/'.
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/velm.ini";
  // For example, reporte 27 with the key selectnut=2 gives
  // "[parametros]\r\nreporte=27\r\nselectnut=2\r\n". Keys are written in the given order, as they
  // are.
  std::string content = "[parametros]\r\nreporte=" + std::to_string(reporte) + "\r\n";
  for (const auto& [key, value] : keys)
    content.append(key).append("=").append(value).append("\r\n");
  // Whether the old file survives a failed write is decided by output::replaceFile; the error text
  // names only the path.
  if (!output::replaceFile(path, output::bytes(content))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// ---- OUTPUT ----
namespace {

// Copies of the field constants are gathered into arrays so the i-th value of each list goes to
// the i-th field of its kind. A record therefore needs at most 4 shorts, 5 strings, 3 longs and 12
// reals, and fields beyond its lists stay as store cleared them.
void fillOutput(T::OUT::Record r, const OutputRecord& o) {
  namespace OUT = T::OUT;
  const std::remove_const_t<decltype(OUT::SHORT1)> shorts[] = {OUT::SHORT1, OUT::SHORT2,
                                                               OUT::SHORT3, OUT::SHORT4};
  const std::remove_const_t<decltype(OUT::STRING1)> strings[] = {
      OUT::STRING1, OUT::STRING2, OUT::STRING3, OUT::STRING4, OUT::STRING5};
  const std::remove_const_t<decltype(OUT::LONG1)> longs[] = {OUT::LONG1, OUT::LONG2, OUT::LONG3};
  const std::remove_const_t<decltype(OUT::REAL1)> reals[] = {
      OUT::REAL1, OUT::REAL2, OUT::REAL3, OUT::REAL4,  OUT::REAL5,  OUT::REAL6,
      OUT::REAL7, OUT::REAL8, OUT::REAL9, OUT::REAL10, OUT::REAL11, OUT::REAL12};
  for (std::size_t i = 0; i < o.shorts.size(); ++i) shorts[i].set(r, o.shorts[i]);
  for (std::size_t i = 0; i < o.strings.size(); ++i) strings[i].set(r, o.strings[i]);
  for (std::size_t i = 0; i < o.longs.size(); ++i) longs[i].set(r, o.longs[i]);
  for (std::size_t i = 0; i < o.reals.size(); ++i) reals[i].set(r, o.reals[i]);
}

}  // namespace

// One output record per entry. Any failure is reported by store with the output file's name.
bool writeOutput(const std::vector<OutputRecord>& records, std::string& error) {
  return store<T::OUT::Record, OutputRecord>(T::outputLayout(), records, fillOutput, error);
}

}  // namespace demo
