/*
 * Tests the carry-over routines that move a record from an older table layout into the next one.
 * It also tests the FieldCopy plan, which refuses layout pairs that would lose values. Each carry
 * runs a routine from an input TableFile into an output TableFile whose buffer is pre-filled with
 * junk. expectCarried then compares every old field with its namesake byte for byte, and each test
 * checks what the new fields received: zeros, a copied value, a constant or blanks. The FORMULAS
 * chain test runs the three formulas steps in sequence, from layout 1 to the current layout.
 */
#include "convert/carry_over.h"

#include <gtest/gtest.h>

#include "convert/field_copy.h"
#include "convert/program.h"
#include "tables/layouts.h"
#include "tables/old_layouts.h"
#include "tables/table_fields.h"
#include "tests/convert/fixture.h"

namespace {

using namespace converttest;
using files::Layout;
using files::TableFile;

// Every field of the old record sits unchanged in its namesake of the new one; a wider text
// goes on with blanks.
void expectCarried(const Layout& from, const files::RecordBytes& old, const Layout& to,
                   const files::RecordBytes& neu) {
  // Fields are matched by name, not by position, so a field that moved to another offset is still
  // compared. A missing namesake ends this check with a failure.
  for (const files::FieldDecl& f : from.fields) {
    const int at = to.fieldIndex(f.name);
    ASSERT_GE(at, 0) << f.name;
    const files::FieldDecl& t = to.fields[static_cast<std::size_t>(at)];
    const std::string was(old.begin() + f.offset, old.begin() + f.offset + f.width);
    const std::string now(neu.begin() + t.offset, neu.begin() + t.offset + t.width);
    // text::fixed pads the old bytes to the new width. Fields of equal width must therefore match
    // exactly, and a wider text must end in blanks.
    EXPECT_EQ(now, text::fixed(was, static_cast<std::size_t>(t.width))) << f.name;
  }
}

// Runs a carry-over into a buffer left dirty by an earlier record, as in the copy loop.
Row carry(convert::CarryOver routine, const Layout& from, const Row& old, const Layout& to) {
  TableFile in(from, "IN");
  TableFile out(to, "OUT");
  in.record() = old.data;
  in.memo() = old.memo;
  // Every byte is set to 0xA5 and the memo is filled with 'x', standing in for the previous
  // record. Any byte the routine fails to set then shows up against the expected zeros or blanks.
  std::fill(out.record().begin(), out.record().end(), 0xA5);
  if (to.memo) out.memo() = std::string(static_cast<std::size_t>(to.memo->width), 'x');
  routine(in, out);
  // The memo is returned only when the target layout has one; otherwise the Row carries an empty
  // string.
  return {out.record(), to.memo ? out.memo() : std::string()};
}

TEST(CarryOver, FormulasChainEndsWithNewFieldsZeroAndEverythingElseUnchanged) {
  namespace L1 = tables::old::FORMULAS_L1;
  Samples s;
  for (int i = 0; i < 6; ++i) {
    const Row l1 = s.formulasL1(i);
    const Row l2 = carry(&convert::convert1::ASSIGNRECORD, tables::old::formulasL1Layout(), l1,
                         tables::old::formulasL2TargetLayout());
    const Row l3 = carry(&convert::convert2::ASSIGNRECORD, tables::old::formulasL2Layout(), l2,
                         tables::old::formulasL3TargetLayout());
    const Row l4 = carry(&convert::convert5::ASSIGNRECORD, tables::old::formulasL3Layout(), l3,
                         tables::formulasLayout());
    expectCarried(tables::old::formulasL1Layout(), l1.data, tables::formulasLayout(), l4.data);
    // FECHA, CONSUMO and BASE did not exist in layout 1, so after three steps they must be zero
    // rather than the 0xA5 fill.
    EXPECT_EQ(tables::FOR::FECHA.get(tables::FOR::record(l4.data)), 0);
    EXPECT_EQ(tables::FOR::CONSUMO.scaled(tables::FOR::record(l4.data)), 0);
    EXPECT_EQ(tables::FOR::BASE.scaled(tables::FOR::record(l4.data)), 0);
    // The three bytes past the 69 bytes of a layout-3 record must all be zero.
    EXPECT_EQ(std::string(l4.data.begin() + 69, l4.data.end()), std::string("\0\0\0", 3));
    EXPECT_EQ(l4.memo, l1.memo);
    EXPECT_EQ(tables::FOR::NOMBRE.get(tables::FOR::record(l4.data)),
              L1::NOMBRE.get(L1::record(l1.data)));
  }
}

TEST(CarryOver, EachFormulasStepKeepsWhatTheOldLayoutHad) {
  struct Case {
    convert::CarryOver routine;
    const Layout& from;
    const Layout& to;
    Row old;
  };
  Samples s;
  const Case cases[] = {
      {&convert::convert1::ASSIGNRECORD, tables::old::formulasL1Layout(),
       tables::old::formulasL2TargetLayout(), s.formulasL1(4)},
      {&convert::convert2::ASSIGNRECORD, tables::old::formulasL2Layout(),
       tables::old::formulasL3TargetLayout(), s.formulasL2(5)},
      {&convert::convert5::ASSIGNRECORD, tables::old::formulasL3Layout(), tables::formulasLayout(),
       s.formulasL3(7)},
  };
  for (const Case& c : cases) {
    // The trace names the source layout and its record size, so a failure shows which step broke.
    SCOPED_TRACE(c.from.label + " " + std::to_string(c.from.recordSize));
    const Row neu = carry(c.routine, c.from, c.old, c.to);
    expectCarried(c.from, c.old.data, c.to, neu.data);
    EXPECT_EQ(neu.memo, c.old.memo);
    // FECHA (new in layout 2), CONSUMO (new in 3) and BASE (new in 4) start at zero.
    for (const files::FieldDecl& f : c.to.fields) {
      // Only fields the old layout lacks are checked here, since expectCarried already covered the
      // shared ones.
      if (c.from.fieldIndex(f.name) >= 0) continue;
      EXPECT_EQ(std::string(neu.data.begin() + f.offset, neu.data.begin() + f.offset + f.width),
                std::string(static_cast<std::size_t>(f.width), '\0'))
          << f.name;
    }
  }
  // Layout 2's FECHA carries on.
  const Row l3 = carry(&convert::convert2::ASSIGNRECORD, tables::old::formulasL2Layout(),
                       cases[1].old, tables::old::formulasL3TargetLayout());
  // formulasL2(5) stores 80000 - 5 = 79995 in FECHA, and that value must pass through the step
  // from layout 2 to layout 3 unchanged.
  EXPECT_EQ(tables::old::FORMULAS_L3::FECHA.get(tables::old::FORMULAS_L3::record(l3.data)),
            80000 - 5);
}

TEST(CarryOver, IngNutGetsValor2FromValor) {
  Samples s;
  // The values include zero, a negative fraction and 1e300, so VALOR2 must be an exact copy of
  // VALOR, not a rounded or clipped one.
  for (double valor : {12.5, 0.0, -3.25, 1e300}) {
    Row old = s.ingNut2(3);
    tables::old::ING_NUT2::VALOR.set(tables::old::ING_NUT2::record(old.data), valor);
    const Row neu = carry(&convert::convert5::ASSIGNRECORD3, tables::old::ingNut2Layout(), old,
                          tables::ingNutLayout());
    expectCarried(tables::old::ingNut2Layout(), old.data, tables::ingNutLayout(), neu.data);
    EXPECT_EQ(tables::I_N::VALOR.get(tables::I_N::record(neu.data)), valor);
    EXPECT_EQ(tables::I_N::VALOR2.get(tables::I_N::record(neu.data)), valor);
  }
}

TEST(CarryOver, EveryIngredientGetsMatseca100) {
  Samples s;
  for (int i = 0; i < 12; ++i) {
    const Row old = s.ingredientes2(i);  // types 1 to 6, both units, different names
    const Row neu = carry(&convert::convert5::ASSIGNRECORD2, tables::old::ingredientes2Layout(),
                          old, tables::ingredientesLayout());
    expectCarried(tables::old::ingredientes2Layout(), old.data, tables::ingredientesLayout(),
                  neu.data);
    // The scaled value 10000 reads back as 100.0, and every ingredient must get it whatever its
    // type, unit or name.
    EXPECT_EQ(tables::ING::MATSECA.scaled(tables::ING::record(neu.data)), 10000);
    EXPECT_EQ(tables::ING::MATSECA.get(tables::ING::record(neu.data)), 100.0);
    EXPECT_EQ(neu.memo, old.memo);
  }
}

TEST(CarryOver, ForNutRelationTextOf50IsPaddedTo75) {
  namespace N = tables::F_N;
  Samples s;
  Row old = s.forNut2(2);
  // The text is an ANSI ñ, 48 R's and a Z: 50 characters that fill the old field to its last byte.
  // Padding to 75 must therefore add exactly 25 blanks.
  const std::string full = text::ansi("ñ") + std::string(48, 'R') + "Z";
  tables::old::FOR_NUT2::RELMINIMO.set(tables::old::FOR_NUT2::record(old.data), full);
  // An empty old text must come out as 75 blanks.
  tables::old::FOR_NUT2::RELMAXIMO.set(tables::old::FOR_NUT2::record(old.data), "");
  const Row neu = carry(&convert::convert3::ASSIGNRECORD, tables::old::forNut2Layout(), old,
                        tables::forNutLayout());
  expectCarried(tables::old::forNut2Layout(), old.data, tables::forNutLayout(), neu.data);
  EXPECT_EQ(N::RELMINIMO.get(N::record(neu.data)), full + std::string(25, ' '));
  EXPECT_EQ(N::RELMAXIMO.get(N::record(neu.data)), std::string(75, ' '));
}

TEST(CarryOver, ForIngKeepsEveryFieldWithOrdenZeroAndOrdensBlank) {
  Samples s;
  for (int i = 0; i < 5; ++i) {
    const Row old = s.forIng2(i);
    const Row neu = carry(&convert::convert4::ASSIGNRECORD, tables::old::forIng2Layout(), old,
                          tables::forIngLayout());
    expectCarried(tables::old::forIng2Layout(), old.data, tables::forIngLayout(), neu.data);
    EXPECT_EQ(tables::F_I::ORDEN.get(tables::F_I::record(neu.data)), 0);
    // ORDENS is not in the old layout, yet it must come out as 20 blanks rather than zeros or the
    // fill.
    EXPECT_EQ(tables::F_I::ORDENS.get(tables::F_I::record(neu.data)), std::string(20, ' '));
  }
}

// Layout pairs that could not carry every value exactly are refused when the plan is made.
TEST(FieldCopy, RefusesPairsThatWouldLoseValues) {
  // INGREDIENTES2 fields: 0 CODIGO, 2 NOMBRE STRING(25), 3 REDONDEO DECIMAL(4,3), 5 TIPO.
  struct Case {
    const char* what;
    void (*change)(Layout&);
  };
  const Case cases[] = {
      {"field missing", [](Layout& l) { l.fields[5].name = "CLASE"; }},
      {"type changed", [](Layout& l) { l.fields[0].type = files::FieldType::Long; }},
      {"text narrowed", [](Layout& l) { l.fields[2].width = 26; }},
      {"places changed", [](Layout& l) { l.fields[3].places = 2; }},
      {"length changed", [](Layout& l) { l.fields[3].width = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout from = tables::old::ingredientes2Layout();
    c.change(from);
    // Each case alters one field of the old layout, and FieldCopy's constructor must refuse the
    // pair with logic_error.
    EXPECT_THROW(convert::FieldCopy(from, tables::ingredientesLayout()), std::logic_error);
  }
  EXPECT_NO_THROW(
      convert::FieldCopy(tables::old::ingredientes2Layout(), tables::ingredientesLayout()));
}

}  // namespace
