/*
 * Imports an ingredient-nutrient matrix into NUTRIENTES, INGREDIENTES and ING_NUT of one complex
 * as one batch per table. begin opens all three tables and starts their batches in that order,
 * undoing the started ones if one fails. The store and add methods then write records, count each
 * write as added, changed or refused, and throw WriteFailed when a refused write lost its table's
 * batch. endNutrients flushes NUTRIENTES alone and end flushes whatever is left in order. stop and
 * the destructor roll back the unflushed tables, and every warning goes through the ImportWarning
 * callback.
 */
#include "reports/data/matrix_import.h"

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::kLevelBenign;
namespace ING = tables::ING;
namespace NUT = tables::NUT;
namespace I_N = tables::I_N;

// Codes in warnings are printed as plain numbers through numberText.
std::string code(std::int16_t c) {
  return text::numberText(static_cast<std::int64_t>(c));
}

}  // namespace

// The place is the innermost procedure name while a write runs, so the table objects' messages
// carry it.
class MatrixImport::Place {
 public:
  // Only a non-empty place is set, and the destructor resets only what the constructor set, so an
  // import without a place leaves the procedure name alone.
  explicit Place(const MatrixImport& import) : named_(!import.place_.empty()) {
    if (named_) classlib::globalErrors().setProcedureName(import.place_);
  }
  ~Place() {
    if (named_) classlib::globalErrors().setProcedureName();
  }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

 private:
  bool named_;
};

// Every write counts once. A stored write counts as changed when the record existed and as added
// otherwise; an unstored one counts as refused whatever existed says. The result is stored, so
// callers can return it directly.
bool MatrixImport::counted(bool stored, bool existed) {
  ++(stored ? (existed ? changed_ : added_) : refused_);
  return stored;
}

// For example, two added, one changed and none refused reads "Records added: 2, changed: 1,
// refused: 0."
std::string MatrixImport::summary() const {
  return "Records added: " + std::to_string(added_) + ", changed: " + std::to_string(changed_) +
         ", refused: " + std::to_string(refused_) + ".";
}

MatrixImport::MatrixImport(const ReportTables& tables, std::int16_t complex, ImportWarning warn)
    : t_(tables), complex_(complex), warn_(std::move(warn)) {}

// An import dropped without end or stop rolls back every table not yet flushed.
MatrixImport::~MatrixImport() {
  if (open_) dropUnwritten();
}

// This one list fixes the order of batches, flushes and names in outcome(); written_ counts how
// many of its tables have been flushed.
std::vector<FileManager*> MatrixImport::order() const {
  return {&t_.nutrientes.manager(), &t_.ingredientes.manager(), &t_.ingNut.manager()};
}

bool MatrixImport::begin() {
  // Every table is made ready before the first batch starts, so a table that cannot be used
  // leaves all three untouched.
  for (FileManager* m : order()) {
    // A level other than benign, or a file left closed, stops the import before any batch starts.
    if (m->useFile(classlib::kUseForWork) != kLevelBenign || !m->isOpen()) {
      warn_("The table " + m->fileNameValue + " cannot be used: nothing was imported.");
      return false;
    }
  }
  const auto tables = order();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    // stream() starts the table's batch; failure is read afterwards from the files layer's error
    // code, not from a return value.
    tables[i]->file()->stream();
    if (files::errorCode() != files::kNoError) {
      warn_("The table " + tables[i]->fileNameValue + " cannot be written (" + files::errorText() +
            "): nothing was imported.");
      // Only the batches already started, those before index i, are rolled back.
      for (std::size_t j = 0; j < i; ++j) tables[j]->file()->rollback();
      return false;
    }
  }
  open_ = true;
  return true;
}

// A refused write that keeps the batch intact is an ordinary refusal and returns false. One that
// lost the batch cannot go on, so it throws WriteFailed with the table name and error text.
bool MatrixImport::stored(FileManager& table, int level) {
  if (level == kLevelBenign) return true;
  if (table.file()->batchLost()) throw WriteFailed{table.fileNameValue, files::errorText()};
  return false;
}

// Builds the tail of a warning from written_. With tables A, B and C and one written, it reads "A
// was written; B and C were left as they were."
std::string MatrixImport::outcome() const {
  const auto tables = order();
  const auto list = [&](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
      // A comma goes between names and " and " before the last one, so three names read "A, B and
      // C".
      if (i > from) out += i + 1 == to ? " and " : ", ";
      out += tables[i]->fileNameValue;
    }
    return out;
  };
  const std::size_t left = tables.size() - written_;
  const std::string leftAsTheyWere =
      list(written_, tables.size()) +
      (left == 1 ? " was left as it was." : " were left as they were.");
  // With nothing flushed, all three tables are named as left as they were.
  if (written_ == 0) return "nothing was imported; " + leftAsTheyWere;
  const std::string written =
      list(0, written_) + (written_ == 1 ? " was written" : " were written");
  return left == 0 ? written + "." : written + "; " + leftAsTheyWere;
}

void MatrixImport::dropUnwritten() {
  const auto tables = order();
  // Flushed tables are left alone and only the rest are rolled back. open_ is cleared so that the
  // destructor does not roll back again.
  for (std::size_t i = written_; i < tables.size(); ++i) tables[i]->file()->rollback();
  open_ = false;
}

// Flushes tables in order from the first unflushed one up to index last, moving written_ past each
// success. endNutrients passes 0 and end passes the last index. On a flush error the unflushed
// tables are rolled back and the warning says what was and was not written.
bool MatrixImport::commitFrom(std::size_t last) {
  const auto tables = order();
  for (; written_ <= last && written_ < tables.size(); ++written_) {
    FileManager& table = *tables[written_];
    table.file()->flush();
    if (files::errorCode() != files::kNoError) {
      // The error text is taken before the rollbacks run, so the warning carries the flush's own
      // error.
      const std::string why = files::errorText();
      dropUnwritten();
      warn_("The changes to " + table.fileNameValue + " could not be written (" + why +
            "): " + outcome());
      return false;
    }
  }
  // Once every table is flushed the import is closed, so stop and the destructor roll nothing
  // back.
  if (written_ == tables.size()) open_ = false;
  return true;
}

bool MatrixImport::endNutrients() {
  return commitFrom(0);
}

bool MatrixImport::end() {
  return commitFrom(order().size() - 1);
}

// stop may follow a partial commit. For example, after endNutrients only INGREDIENTES and ING_NUT
// are rolled back, and the warning says NUTRIENTES was written.
void MatrixImport::stop(const std::string& why) {
  if (open_) dropUnwritten();
  warn_(why + ": " + outcome());
}

// Renames an existing nutrient, counted as changed, or inserts it with its code and name, counted
// as added. A stored nutrient joins known_, so later values for it skip the lookup.
void MatrixImport::nameNutrient(std::int16_t c, std::string_view name) {
  const Place here(*this);
  const auto& nut = t_.nutrientes;
  nut->file()->clear();
  NUT::CODIGO.set(nut.buffer(), c);
  if (nut->fetch(NUT::KCODIGO) == kLevelBenign) {
    NUT::NOMBRE.set(nut.buffer(), name);
    if (counted(stored(nut.manager(), nut->update()), true)) known_.insert(c);
    return;
  }
  nut->file()->clear();
  NUT::CODIGO.set(nut.buffer(), c);
  NUT::NOMBRE.set(nut.buffer(), name);
  // The record carries its code from the start: numbering it first and renumbering it after
  // would, after a refused insert, renumber whatever nutrient the buffer then held.
  if (counted(stored(nut.manager(), nut->insertAsGiven()), false)) known_.insert(c);
}

// Unlike nameNutrient, an existing nutrient is left as it is and is not counted. Only a missing
// one is inserted, with SENSIBILIDAD 1 on an otherwise cleared record.
void MatrixImport::addNutrient(std::int16_t c, std::string_view name) {
  const Place here(*this);
  const auto& nut = t_.nutrientes;
  nut->file()->clear();
  NUT::CODIGO.set(nut.buffer(), c);
  if (nut->fetch(NUT::KCODIGO) == kLevelBenign) {
    known_.insert(c);
    return;
  }
  nut->file()->clear();
  NUT::CODIGO.set(nut.buffer(), c);
  NUT::NOMBRE.set(nut.buffer(), name);
  (void)NUT::SENSIBILIDAD.set(nut.buffer(), 1.0);
  if (counted(stored(nut.manager(), nut->insertAsGiven()), false)) known_.insert(c);
}

// Updates the complex's ingredient c or inserts it. A blank name keeps whatever name the record
// holds and an absent price keeps its price. A new ingredient also gets TIPO 1, unit K and
// DISPONIBLE 1, and the result is counted like any write.
bool MatrixImport::storeIngredient(std::int16_t c, std::string_view name,
                                   std::optional<double> precio) {
  const Place here(*this);
  const auto& ing = t_.ingredientes;
  ing->file()->clear();
  ING::COMPLEJO.set(ing.buffer(), complex_);
  ING::CODIGO.set(ing.buffer(), c);
  const bool found = ing->fetch(ING::KCODIGO) == kLevelBenign;
  if (!found) {
    // After a failed fetch the buffer is cleared and keyed again, so an insert starts from blanks
    // with only complex and code set.
    ing->file()->clear();
    ING::COMPLEJO.set(ing.buffer(), complex_);
    ING::CODIGO.set(ing.buffer(), c);
  }
  if (!text::clip(name).empty()) ING::NOMBRE.set(ing.buffer(), name);
  // A price the field cannot hold is reported, and the write still goes ahead with the other
  // fields.
  if (precio && !ING::PRECIO.set(ing.buffer(), *precio)) {
    warn_((place_.empty() ? "" : place_ + ": ") + "the price " + text::numberText(*precio) +
          " of ingredient " + code(c) + " does not fit: the ingredient keeps its price.");
  }
  if (found) return counted(stored(ing.manager(), ing->update()), true);
  ING::TIPO.set(ing.buffer(), 1);
  ING::UNIDAD.set(ing.buffer(), "K");
  ING::DISPONIBLE.set(ing.buffer(), 1);
  return counted(stored(ing.manager(), ing->insert()), false);
}

// Always inserts ingredient c. When KNOMBRE finds a namesake, its record stays in the buffer so
// its figures carry over, and the new name gets " x" appended; otherwise the record starts
// cleared.
bool MatrixImport::addIngredient(std::int16_t c, std::string_view read) {
  const Place here(*this);
  const auto& ing = t_.ingredientes;
  std::string name(read);
  ing->file()->clear();
  ING::COMPLEJO.set(ing.buffer(), complex_);
  ING::NOMBRE.set(ing.buffer(), name);
  if (ing->fetch(ING::KNOMBRE) == kLevelBenign) {
    // The namesake's figures carry over; its specifications text stays its own.
    name = std::string(text::clip(name)) + " x";
    ing->file()->memo().assign(ing->file()->memo().size(), ' ');
  } else {
    ing->file()->clear();
  }
  // Key, name and defaults are set over whatever the buffer holds, so only the namesake's other
  // fields survive into the new record.
  ING::COMPLEJO.set(ing.buffer(), complex_);
  ING::CODIGO.set(ing.buffer(), c);
  ING::NOMBRE.set(ing.buffer(), name);
  ING::UNIDAD.set(ing.buffer(), "K");
  ING::TIPO.set(ing.buffer(), 1);
  (void)ING::SENSIBILIDAD.set(ing.buffer(), 1);
  ING::DISPONIBLE.set(ing.buffer(), 1);
  return counted(stored(ing.manager(), ing->insert()), false);
}

// Answers from known_ when it can; otherwise it fetches from NUTRIENTES and remembers a found
// code. A missing code is not remembered here.
bool MatrixImport::hasNutrient(std::int16_t c) {
  if (known_.count(c)) return true;
  const auto& nut = t_.nutrientes;
  nut->file()->clear();
  NUT::CODIGO.set(nut.buffer(), c);
  if (nut->fetch(NUT::KCODIGO) != kLevelBenign) return false;
  known_.insert(c);
  return true;
}

// The missing_ cache means each missing nutrient is warned about once per import, however many
// values name it.
bool MatrixImport::nutrientExists(std::int16_t c) {
  if (known_.count(c)) return true;
  if (missing_.count(c)) return false;
  if (hasNutrient(c)) return true;
  missing_.insert(c);
  warn_((place_.empty() ? "" : place_ + ": ") + "there is no nutrient " + code(c) +
        ": its values were not imported.");
  return false;
}

// Leaves the ING_NUT buffer cleared with complex, ingredient and nutrient set, ready for a fetch
// or an insert.
void MatrixImport::prepareValue(std::int16_t ingredient, std::int16_t nutrient) {
  const auto& in = t_.ingNut;
  in->file()->clear();
  I_N::COMPLEJO.set(in.buffer(), complex_);
  I_N::INGREDIENTE.set(in.buffer(), ingredient);
  I_N::NUTRIENTE.set(in.buffer(), nutrient);
}

bool MatrixImport::storeValue(std::int16_t ingredient, std::int16_t nutrient, double valor) {
  // A value for a missing nutrient counts as refused without touching ING_NUT.
  if (!nutrientExists(nutrient)) return counted(false, false);
  const Place here(*this);
  const auto& in = t_.ingNut;
  prepareValue(ingredient, nutrient);
  // An existing pair is updated and counted as changed; a new one is inserted and counted as
  // added.
  const bool found = in->fetch(I_N::KINGREDIENTE) == kLevelBenign;
  I_N::VALOR.set(in.buffer(), valor);
  return counted(stored(in.manager(), found ? in->update() : in->insert()), found);
}

bool MatrixImport::addValue(std::int16_t ingredient, std::int16_t nutrient, double valor) {
  // Unlike storeValue, nothing is fetched first: the pair goes straight to insert and is counted
  // as added or refused.
  if (!nutrientExists(nutrient)) return counted(false, false);
  const Place here(*this);
  const auto& in = t_.ingNut;
  prepareValue(ingredient, nutrient);
  I_N::VALOR.set(in.buffer(), valor);
  return counted(stored(in.manager(), in->insert()), false);
}

}  // namespace reports::data
