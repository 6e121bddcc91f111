/*
 * Runs the whole program through ProgramRun against a prepared PARAMETROS table, then checks what
 * the report procedure saw in the globals and what is left in the table afterwards. The cases
 * cover an empty table, a file that fails to open, a stored record whose complex is or is not
 * found, and globals that MAIN leaves alone. The recorder's seen() list holds one entry per report
 * call: the complex, its name and company, and the PAR_SOL options. Each test can therefore read
 * the program's state exactly as the report procedure met it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/classlib/open_failures.h"

#include "tables/layouts.h"
#include "tables/table_fields.h"
#include "tests/app/program_run.h"

namespace {

using apptest::ProgramRun;
using apptest::seen;
namespace PAR = tables::PAR;
namespace COM = tables::COM;

// This is what the 25-wide name and company globals hold when no complex record has been copied
// into them.
const std::string kBlank25(25, ' ');

// Every flag field in its stored order.
const files::ByteField kStoredFlags[] = {
    PAR::RECHAZADOS, PAR::PRECIOSSOMBRA,   PAR::PRECIOS,    PAR::KILOS,    PAR::PORCENTAJES,
    PAR::LIMITES,    PAR::ANALISISLIMITES, PAR::NUTRIENTES, PAR::LIMITESN, PAR::ANALISISNUTRIENTES};

TEST(Parameters, EmptyTableGetsTheDefaultRecordAndRunsComplexOneWithEveryOption) {
  ProgramRun run;
  // Complex 1 exists, yet the default path looks nothing up: name and company stay blank.
  apptest::addRecord(tables::complejosLayout(), [](files::RecordBytes& r) {
    COM::CODIGO.set(COM::record(r), 1);
    COM::NOMBRE.set(COM::record(r), "Planta Uno");
    COM::EMPRESA.set(COM::record(r), "Agro SA");
  });
  ASSERT_EQ(run.run(), app::Ending::Normal);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].complex, 1);
  EXPECT_EQ(seen()[0].name, kBlank25);
  EXPECT_EQ(seen()[0].company, kBlank25);
  // The options are read at indexes 1 to 10 to match PAR_SOL's numbering, so element 0 is never
  // checked.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(seen()[0].options[i], 1) << "PAR_SOL " << i;

  // The run itself adds a record to the empty table, which is why exactly one record is found
  // afterwards.
  const auto records = apptest::allRecords(tables::parametrosLayout());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(PAR::CODIGO.get(PAR::record(records[0])), 1);
  EXPECT_EQ(PAR::ULTCOMPLEJO.get(PAR::record(records[0])), 0) << "the complex is not stored back";
  // The added record stores 1 in every flag, the same values the options showed.
  for (const auto& flag : kStoredFlags) EXPECT_EQ(flag.get(records[0]), 1);
  EXPECT_TRUE(run.sink->messages().empty());
}

// A PARAMETROS file that cannot be opened (here: another program's layout) is reported once, by
// the open; the fetch shows nothing, the defaults serve and the file is left as it was.
TEST(Parameters, AnUnreadableTableIsReportedOnceAndTheDefaultsServe) {
  ProgramRun run;
  // 4096 bytes of 'x' do not form a table in the PARAMETROS layout, so the open fails.
  const std::string foreign(4096, 'x');
  std::ofstream(run.path() / "PARAMETR.TPS", std::ios::binary) << foreign;
  ASSERT_EQ(run.run(), app::Ending::Normal);
  ASSERT_EQ(run.sink->messages().size(), 1u);
  EXPECT_EQ(run.sink->messages()[0].id, classlib::msg::kFileOpen);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].complex, 1);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(seen()[0].options[i], 1) << "PAR_SOL " << i;
  std::ifstream in(run.path() / "PARAMETR.TPS", std::ios::binary);
  // Reading the whole file back byte for byte shows that the failed open neither recreated the
  // file nor wrote to it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
  // The failed table appears once, by its name, in classlib's list of tables that could not be
  // opened.
  EXPECT_EQ(classlib::tablesNotOpened(), std::vector<std::string>{"PARAMETROS"});
}

TEST(Parameters, StoredRecordGivesItsComplexAndOptionsInReportOrder) {
  struct Case {
    std::int16_t lastComplex;
    const char* name;  // of the complex the globals should show; nullptr when not found
    const char* company;
  } cases[] = {{7, "Planta Norte", "Agro SA"}, {9, nullptr, nullptr}, {0, nullptr, nullptr}};
  for (const Case& c : cases) {
    ProgramRun run;
    apptest::addRecord(tables::parametrosLayout(), [&](files::RecordBytes& r) {
      PAR::CODIGO.set(PAR::record(r), 1);
      PAR::ULTCOMPLEJO.set(PAR::record(r), c.lastComplex);
      // Each flag holds its stored position, so the copy order shows in PAR_SOL.
      for (int i = 0; i < 10; ++i) kStoredFlags[i].set(r, static_cast<std::uint8_t>(i + 1));
    });
    apptest::addRecord(tables::complejosLayout(), [](files::RecordBytes& r) {
      COM::CODIGO.set(COM::record(r), 7);
      COM::NOMBRE.set(COM::record(r), "Planta Norte");
      COM::EMPRESA.set(COM::record(r), "Agro SA");
    });
    // This snapshot, taken before the run, lets the last check show that the stored record is
    // never rewritten.
    const auto before = apptest::allRecords(tables::parametrosLayout());

    ASSERT_EQ(run.run(), app::Ending::Normal);
    ASSERT_EQ(seen().size(), 1u);
    const apptest::Seen& s = seen()[0];
    EXPECT_EQ(s.complex, c.lastComplex);
    EXPECT_EQ(s.name, c.name ? text::fixed(c.name, 25) : kBlank25) << c.lastComplex;
    EXPECT_EQ(s.company, c.company ? text::fixed(c.company, 25) : kBlank25) << c.lastComplex;
    // Stored flag i holds i+1, so each entry names the stored position that lands in that PAR_SOL
    // slot. Slots 1 to 5 keep their order, and slots 6 to 10 take positions 7, 8, 10, 6 and 9.
    const std::uint8_t expected[] = {1, 2, 3, 4, 5, 7, 8, 10, 6, 9};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.options[i], expected[i - 1]) << "PAR_SOL " << i;
    EXPECT_EQ(s.options[6], 7) << "element 6 is ANALISISLIMITES";
    EXPECT_EQ(s.options[9], 6) << "element 9 is LIMITES";
    EXPECT_EQ(apptest::allRecords(tables::parametrosLayout()), before) << "never updated";
  }
}

TEST(Parameters, GlobalsKeepTheirStartValuesWhereMainSetsNothing) {
  ProgramRun run;
  ASSERT_EQ(run.run(), app::Ending::Normal);
  // RUTA is a 120-wide text that starts as "datos.txt" padded with blanks.
  EXPECT_EQ(app::RUTA, text::fixed("datos.txt", 120));
  EXPECT_EQ(app::DF, 0);
  EXPECT_EQ(app::HF, 0);
  EXPECT_EQ(app::SELECTNUTRIENTE, 0);
}

}  // namespace
