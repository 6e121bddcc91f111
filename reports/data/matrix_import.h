#pragma once
// Storing a nutrient matrix read from a workbook into the tables of a complex: nutrients,
// ingredients and their contents, every write through the table's access object (its field
// checks and its messages). Nothing is deleted. What the access objects refuse is left out,
// and so is everything that would hang on it: the contents of an ingredient that was not
// stored, and contents of nutrients that do not exist.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/file_manager.h"
#include "reports/data/nutrient_matrix_export.h"

namespace reports::data {

// A message for the user about data left out; the table objects report their own refusals.
using ImportWarning = std::function<void(const std::string&)>;

// A write to one of the tables failed (other than a refusal of the record): the import stops
// at once, since the table's batch is lost. `reason` is the table layer's error text.
struct WriteFailed {
  std::string table;
  std::string reason;
};

class MatrixImport {
 public:
  MatrixImport(const ReportTables& tables, std::int16_t complex, ImportWarning warn);
  // Batches still open are dropped, whatever ended the import (a signal's exception too): a
  // table closed with its batch open would write the part read so far.
  ~MatrixImport();
  MatrixImport(const MatrixImport&) = delete;
  MatrixImport& operator=(const MatrixImport&) = delete;

  // Opens the three tables and starts a batch of writes on each, so that every table takes
  // all of the import or none of it. False (with a warning) when one of them cannot be used:
  // nothing was written then.
  bool begin();
  // Writes out the batch of NUTRIENTES only, so the nutrients are on disk; false (with a
  // warning, the other batches dropped) when it could not be written.
  bool endNutrients();
  // Writes out the batches parents first (NUTRIENTES, INGREDIENTES, then ING_NUT), so that no
  // failure or crash leaves a content without its ingredient or nutrient. At the first batch
  // that cannot be written, that one and those after it are dropped and the warning names the
  // tables written and those left as they were; false then.
  bool end();
  // Drops every batch not yet written, with a warning that starts with `why` and names the
  // tables written and those left as they were.
  void stop(const std::string& why);

  // Whether NUTRIENTES has nutrient `code`.
  bool hasNutrient(std::int16_t code);
  // Nutrient `code` takes `name`; a missing nutrient is created with that code.
  void nameNutrient(std::int16_t code, std::string_view name);
  // A nutrient that NUTRIENTES lacks is created with `code` and `name` (sensitivity 1, no
  // unit); an existing one is left as it is.
  void addNutrient(std::int16_t code, std::string_view name);

  // The ingredient `code` of the complex: a new one is created (type 1, unit "K", available)
  // and an existing one updated. A blank `name` keeps the stored name; no `precio` keeps the
  // stored price (0 for a new one). True when the record was stored.
  bool storeIngredient(std::int16_t code, std::string_view name, std::optional<double> precio);
  // A new ingredient `code` named `name`. When the complex already has an ingredient of that
  // name, the new one is named with " x" after it and takes over that one's rounding, dry
  // matter, limit flag, availability and price. True when the record was stored.
  bool addIngredient(std::int16_t code, std::string_view name);

  // Every write below throws WriteFailed when the table's batch was lost.

  // The content of `nutrient` in `ingredient`: stored (a new record or the value of the
  // existing one). False when the nutrient does not exist or the write was refused.
  bool storeValue(std::int16_t ingredient, std::int16_t nutrient, double valor);
  // The content as a new record only.
  bool addValue(std::int16_t ingredient, std::int16_t nutrient, double valor);

  // Where the next writes come from ("cell D14, ingredient 12, nutrient 3"): the tables'
  // messages about them name it, since their own texts name only fields and keys.
  void at(std::string place) { place_ = std::move(place); }
  // A cell of the workbook left out before it reached the tables; counted as refused.
  void leftOut() { ++refused_; }
  // One line for the end of the import: records added, changed and refused.
  std::string summary() const;

 private:
  class Place;
  // Counts a write by its outcome; true when it was stored.
  bool counted(bool stored, bool existed);
  bool nutrientExists(std::int16_t code);
  // True when the write (whose result level is `level`) stored the record; false when the
  // record was refused; throws WriteFailed when the batch was lost.
  bool stored(classlib::FileManager& table, int level);
  // Writes out the batches from `first` on, in order, until one fails.
  bool commitFrom(std::size_t first);
  void dropUnwritten();
  std::string outcome() const;
  void prepareValue(std::int16_t ingredient, std::int16_t nutrient);
  // The tables in the order their batches are written out: parents first.
  std::vector<classlib::FileManager*> order() const;

  ReportTables t_;
  std::int16_t complex_;
  ImportWarning warn_;
  std::set<std::int16_t> known_;    // nutrient codes found or stored
  std::set<std::int16_t> missing_;  // nutrient codes found missing (warned once)
  std::size_t written_ = 0;         // batches of order() written out, from the first
  bool open_ = false;               // batches started and not all ended
  std::string place_;
  int added_ = 0, changed_ = 0, refused_ = 0;
};

}  // namespace reports::data
