/*
 * Support for the conversion tests. TempFolder runs each test in its own fresh working folder.
 * Helpers write and read table files through the files driver, Samples makes seeded records in the
 * older layouts, and RecordingScreen keeps the messages, notes and counts the programs show. A
 * test typically builds rows with Samples and writes them with writeTable, then runs a conversion
 * and compares the result with readTable or the raw bytes. SetUp switches the current directory to
 * the temporary folder, so table files given by plain names are made there.
 */
#pragma once
// Working folders, table files written and read back through the driver, sample records of
// the older layouts, and a screen that records what the programs show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "convert/progress.h"
#include "platform/files/fields.h"
#include "platform/files/layout.h"
#include "platform/files/table_file.h"
#include "platform/text/cp1252.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tables/old_fields.h"

namespace converttest {

// Holds a record's raw bytes together with its memo text. The defaulted == lets tests compare the
// rows read back with the rows written.
struct Row {
  files::RecordBytes data;
  std::string memo;  // "" for a table without memo
  bool operator==(const Row&) const = default;
};

// A new file in `layout` holding `rows` in this physical order. Without `buildKeys` the rows go
// in by APPEND only, so an old file can hold what its unique keys would have refused.
inline void writeTable(const files::Layout& layout, const std::string& file,
                       const std::vector<Row>& rows, bool buildKeys = true) {
  files::TableFile t(layout, file);
  t.create();
  // ASSERT_* in a void helper only returns from the helper: the failure is recorded, but the
  // caller carries on.
  ASSERT_EQ(files::errorCode(), 0) << files::errorText();
  t.open(files::kReadWriteDenyNone);
  ASSERT_EQ(files::errorCode(), 0) << files::errorText();
  t.stream();
  for (const Row& r : rows) {
    t.record() = r.data;
    t.memo() = r.memo;
    t.append();
    ASSERT_EQ(files::errorCode(), 0) << files::errorText();
  }
  t.flush();
  if (buildKeys) {
    // Keys are built once, after all the appends; an error here ends the helper before close.
    t.build();
    ASSERT_EQ(files::errorCode(), 0) << files::errorText();
  }
  t.close();
}

// Every record in physical order, or in the order of `key`. Empty with a test failure when the
// file does not open in `layout`.
inline std::vector<Row> readTable(const files::Layout& layout, const std::string& file,
                                  int key = -1) {
  std::vector<Row> rows;
  files::TableFile t(layout, file);
  t.open(files::kReadOnlyDenyNone);
  EXPECT_EQ(files::errorCode(), 0) << file << ": " << files::errorText();
  // When the open fails, the empty vector is returned after EXPECT has recorded the failure.
  if (files::errorCode() != 0) return rows;
  if (key < 0) {
    t.setFile();
  } else {
    t.clear();
    t.setKey(key);
  }
  for (;;) {
    t.next();
    // kRecordNotAvailable marks the end of the file and ends the loop quietly. Any other error is
    // reported as a failure and also ends it.
    if (files::errorCode() == files::kRecordNotAvailable) break;
    EXPECT_EQ(files::errorCode(), 0) << files::errorText();
    if (files::errorCode() != 0) break;
    // The memo is read only when the layout has one, which keeps Row's convention of an empty memo
    // otherwise.
    rows.push_back({t.record(), layout.memo ? t.memo() : std::string()});
  }
  t.close();
  return rows;
}

// Whether the file opens in `layout` at all.
inline bool opensAs(const files::Layout& layout, const std::string& file) {
  files::TableFile t(layout, file);
  t.open(files::kReadOnlyDenyNone);
  // The error code is taken before close, so the result reflects the open and not the close.
  const bool ok = files::errorCode() == 0;
  t.close();
  return ok;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
 protected:
  // Where the working folder is made.
  virtual std::string root() const { return "/tmp"; }

  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp replaces the six X characters in place, which is why it is given the data() of a
    // mutable string.
    std::string pattern = root() + "/orvex-convert-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // From here on, relative table names resolve inside the new folder; TearDown switches back
    // before removing it.
    std::filesystem::current_path(folder_);
    files::setBusyWait(std::chrono::milliseconds(100));
  }
  void TearDown() override {
    // The replace-fault hook is reset so that a hook installed by one test cannot reach the next.
    files::setReplaceFaultHook({});
    // The old directory is restored before remove_all, so the process is not left inside a deleted
    // folder.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

// Sample records of the older layouts: record i has keys made from i (unique in every key),
// texts with accented letters, negative and fractional numbers.
class Samples {
 public:
  // The fixed default seed of 7 means every run produces the same sample records.
  explicit Samples(unsigned seed = 7) : rng_(seed) {}

  double real() { return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_); }
  // Returns any value from 0 to 255, so flag fields also get values other than 0 and 1.
  std::uint8_t byte() { return static_cast<std::uint8_t>(rng_() % 256); }
  std::string name(int i, std::string_view what) {
    return text::ansi("Ración ") + std::string(what) + " " + std::to_string(i);
  }
  template <auto Layout>
  void decimal(const files::LayoutField<Layout, files::DecimalField>& f,
               files::RecordOf<Layout> r) {
    // Draws a value that a decimal field can hold. The limit is 10 to the power 2*length-1-places,
    // and values come from half that range on either side of zero. For length 4 and places 3 the
    // limit is 10^4 = 10000, so values fall in -5000 to 5000.
    double limit = 1;
    for (int d = 0; d < 2 * f.length - 1 - f.places; ++d) limit *= 10;
    double v = std::uniform_real_distribution<double>(-limit / 2, limit / 2)(rng_);
    for (int p = 0; p < f.places; ++p) v *= 10;
    // Scaling up, truncating toward zero and scaling back leaves at most `places` fractional
    // digits, give or take binary rounding. For example, 1234.56789 with three places becomes
    // 1234.567.
    v = static_cast<double>(static_cast<std::int64_t>(v));
    for (int p = 0; p < f.places; ++p) v /= 10;
    ASSERT_TRUE(f.set(r, v));
  }
  std::string memo(int i) {
    // Every third record (i = 0, 3, 6, ...) gets a memo of blanks only, and the others get a
    // numbered comment. Both are padded to 1000 characters.
    return text::fixed(i % 3 == 0 ? "" : text::ansi("Comentario nº ") + std::to_string(i), 1000);
  }

  Row formulasL3(int i) {
    namespace F = tables::old::FORMULAS_L3;
    // 69 bytes is the layout-3 record size; any field not set below stays zero.
    Row row{files::RecordBytes(69, 0), memo(i)};
    const auto r = F::record(row.data);
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 3));
    // FECHA is 70000+i here but 80000-i in layout 2, so a test can tell which source a date came
    // from.
    F::FECHA.set(r, 70000 + i);
    F::CODIGO.set(r, static_cast<std::int16_t>(i + 1));
    F::NOMBRE.set(r, name(i, "formula"));
    F::PRODUCCION.set(r, real());
    // BATCH is -i here, so this sample also gives the signed field negative values.
    F::BATCH.set(r, static_cast<std::int16_t>(-i));
    F::COSTO.set(r, real());
    F::FACTIBLE.set(r, byte());
    F::SELECCIONADA.set(r, byte());
    F::ACTIVA.set(r, byte());
    F::ESPECIE.set(r, byte());
    F::FASE.set(r, byte());
    decimal(F::CONSUMO, r);
    return row;
  }

  Row formulasL1(int i) {
    namespace F = tables::old::FORMULAS_L1;
    Row row{files::RecordBytes(62, 0), memo(i)};
    const auto r = F::record(row.data);
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 3));
    F::CODIGO.set(r, static_cast<std::int16_t>(i + 1));
    F::NOMBRE.set(r, name(i, "formula"));
    F::PRODUCCION.set(r, real());
    F::BATCH.set(r, static_cast<std::int16_t>(i));
    F::COSTO.set(r, real());
    F::FACTIBLE.set(r, byte());
    F::SELECCIONADA.set(r, byte());
    F::ACTIVA.set(r, byte());
    F::ESPECIE.set(r, byte());
    F::FASE.set(r, byte());
    return row;
  }

  Row formulasL2(int i) {
    namespace F = tables::old::FORMULAS_L2;
    Row row{files::RecordBytes(66, 0), memo(i)};
    const auto r = F::record(row.data);
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 3));
    F::FECHA.set(r, 80000 - i);
    F::CODIGO.set(r, static_cast<std::int16_t>(i + 1));
    F::NOMBRE.set(r, name(i, "formula"));
    F::PRODUCCION.set(r, real());
    F::BATCH.set(r, static_cast<std::int16_t>(i));
    F::COSTO.set(r, real());
    F::FACTIBLE.set(r, byte());
    F::FASE.set(r, byte());
    return row;
  }

  Row forNut2(int i) {
    namespace F = tables::old::FOR_NUT2;
    Row row{files::RecordBytes(219, 0), ""};
    const auto r = F::record(row.data);
    // COMPLEJO is a text in this layout, unlike the integer complex of the other samples.
    F::COMPLEJO.set(r, "C" + std::to_string(i % 4));
    F::FORMULA.set(r, static_cast<std::int16_t>(i / 4 + 1));
    F::NUTRIENTE.set(r, static_cast<std::int16_t>(i + 1));
    decimal(F::MINIMO, r);
    decimal(F::MAXIMO, r);
    // A run of 50 copies of one letter fills RELMINIMO to its full width.
    F::RELMINIMO.set(r, std::string(50, static_cast<char>('A' + i % 26)));
    F::RELMAXIMO.set(r, name(i, "rel"));
    for (const auto& f : {F::SOLUCION, F::ILIMITADO, F::AHORROMAX, F::PESOSMAX, F::LIMFLEX,
                          F::AHORROFLEX, F::PESOSFLEX, F::LIMLIN, F::AHORROLIN, F::PESOSLIN}) {
      f.set(r, real());
    }
    F::IMPRIMIR.set(r, byte());
    return row;
  }

  Row forIng2(int i) {
    namespace F = tables::old::FOR_ING2;
    Row row{files::RecordBytes(159, 0), ""};
    const auto r = F::record(row.data);
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 2));
    F::FORMULA.set(r, static_cast<std::int16_t>(1 + i / 10));
    // INGREDIENTE counts down from 1000, so each record's ingredient differs from every other's.
    F::INGREDIENTE.set(r, static_cast<std::int16_t>(1000 - i));
    F::PRECIO.set(r, real());
    F::ACTIVO.set(r, byte());
    decimal(F::MINIMO, r);
    decimal(F::MAXIMO, r);
    for (const auto& f :
         {F::REDONDEO, F::SOLUCION, F::SOLKILOS, F::SINREDONDEOS, F::ILIMITADO, F::LIMFLEX,
          F::LIMLIN, F::AHORROMAX, F::AHORROFLEX, F::AHORROLIN, F::PESOSLIN, F::PESOSFLEX,
          F::PESOSMAX, F::MIN_SENS, F::INCLUSIONMIN, F::MAX_SENS, F::INCLUSIONMAX}) {
      f.set(r, real());
    }
    return row;
  }

  Row ingredientes2(int i) {
    namespace F = tables::old::INGREDIENTES2;
    Row row{files::RecordBytes(53, 0), memo(i)};
    const auto r = F::record(row.data);
    F::CODIGO.set(r, static_cast<std::int16_t>(i + 1));
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 2));
    F::NOMBRE.set(r, name(i, text::ansi("maíz")));
    decimal(F::REDONDEO, r);
    // Odd i gets unit "K" and even i gets "T", while TIPO below cycles through 1 to 6.
    F::UNIDAD.set(r, i % 2 ? "K" : "T");
    F::TIPO.set(r, static_cast<std::uint8_t>(1 + i % 6));
    decimal(F::SENSIBILIDAD, r);
    F::DISPONIBLE.set(r, byte());
    F::LIMITADO.set(r, byte());
    decimal(F::DISPONIBILIDAD, r);
    decimal(F::PRECIO, r);
    return row;
  }

  Row ingNut2(int i) {
    namespace F = tables::old::ING_NUT2;
    Row row{files::RecordBytes(65, 0), ""};
    const auto r = F::record(row.data);
    F::COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 2));
    F::INGREDIENTE.set(r, static_cast<std::int16_t>(1 + i / 5));
    F::NUTRIENTE.set(r, static_cast<std::int16_t>(i + 1));
    F::VALOR.set(r, real());
    F::AUTOMATICO.set(r, byte());
    F::FORMULA.set(r, name(i, "[1]*2"));
    return row;
  }

  template <typename Make>
  std::vector<Row> many(int n, Make make) {
    std::vector<Row> rows;
    // make is a member pointer such as &Samples::formulasL1, called on this object for i = 0 to
    // n-1. All the rows therefore share one random stream.
    for (int i = 0; i < n; ++i) rows.push_back((this->*make)(i));
    return rows;
  }

 private:
  std::mt19937 rng_;
};

// What the programs showed, in order.
class RecordingScreen : public ui::Screen {
 public:
  void opened(const ui::Window&) override {
    // Each opening starts a new list of counts.
    windows.emplace_back();
    open = true;
  }
  void displayed(const ui::Window& window) override {
    // A display or close without an open before it is a test failure.
    ASSERT_TRUE(open);
    // Only the count control's content is kept, parsed with std::stoi, which throws when the
    // content is not a number.
    for (const ui::ControlDescription& c : window.description().controls)
      if (c.number == convert::kCountControl) windows.back().push_back(std::stoi(c.content));
  }
  void closed(const ui::Window&) override {
    ASSERT_TRUE(open);
    open = false;
    ++closes;
  }
  ui::StopAnswer askStop(std::string_view) override {
    ADD_FAILURE() << "the programs ask nothing";
    // Answering Ignore after the failure lets the program go on, so the rest of the test still
    // runs.
    return ui::StopAnswer::Ignore;
  }
  void message(std::string_view caption, std::string_view text) override {
    messages.push_back(std::string(caption) + "|" + std::string(text));
  }
  void note(std::string_view text) override { notes.emplace_back(text); }

  std::vector<std::string> messages;
  std::vector<std::string> notes;
  std::vector<std::vector<std::int32_t>> windows;  // the counts shown, per opening
  bool open = false;
  int closes = 0;
};

}  // namespace converttest
