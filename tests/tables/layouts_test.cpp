/*
 * Tests the table layouts against kTables, a summary of each table's label, prefix, file name,
 * record size and counts of fields, keys and memo. The first test walks tables::layouts() in step
 * with that array and runs the shared expectSound and expectBuiltFrom checks on each layout. Other
 * tests look up layouts by label, compare typed field constants and key numbers with the layouts,
 * and render chosen keys through keyLine. They also collect the keys that allow duplicates, and
 * they write a FORMULAS record through the constants to compare its raw bytes and check the
 * DECIMAL limits.
 */
#include "tables/layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "layout_check.h"
#include "platform/text/cp1252.h"
#include "tables/table_fields.h"

namespace {

using tables::testing::keyLine;

// One row per table. layout is the accessor under test, def the constant data it is built from,
// and the rest the values expected of it.
struct Summary {
  const files::Layout& (*layout)();
  const tables::TableDef& def;
  const char* label;
  const char* prefix;
  const char* file;
  int recordSize;
  int fields;
  int keys;
  const char* memo;  // nullptr: none
};

// The tables at a glance, in their documented order.
const Summary kTables[] = {
    {tables::complejosLayout, tables::COM::kTable, "COMPLEJOS", "COM", "COMPLEJO.TPS", 109, 8, 3,
     "COMENTARIOS"},
    {tables::empresasLayout, tables::EMP::kTable, "EMPRESAS", "EMP", "EMPRESAS.TPS", 25, 1, 1,
     nullptr},
    {tables::parametrosLayout, tables::PAR::kTable, "PARAMETROS", "PAR", "PARAMETR.TPS", 13, 12, 1,
     nullptr},
    {tables::ingredientesLayout, tables::ING::kTable, "INGREDIENTES", "ING", "INGREDIE.TPS", 56, 12,
     2, "ESPECIFICACIONES"},
    {tables::nutrientesLayout, tables::NUT::kTable, "NUTRIENTES", "NUT", "NUTRIENT.TPS", 87, 7, 2,
     nullptr},
    {tables::ingNutLayout, tables::I_N::kTable, "ING_NUT", "I_N", "ING_NUT.TPS", 73, 7, 2, nullptr},
    {tables::preciosLayout, tables::PRE::kTable, "PRECIOS", "PRE", "PRECIOS.TPS", 15, 4, 1,
     nullptr},
    {tables::formulasLayout, tables::FOR::kTable, "FORMULAS", "FOR", "FORMULAS.TPS", 72, 14, 2,
     "COMENTARIOS"},
    {tables::forIngLayout, tables::F_I::kTable, "FOR_ING", "F_I", "FOR_ING.TPS", 181, 26, 3,
     nullptr},
    {tables::forNutLayout, tables::F_N::kTable, "FOR_NUT", "F_N", "FOR_NUT.TPS", 269, 18, 2,
     nullptr},
    {tables::borradorLayout, tables::BOR::kTable, "BORRADOR", "BOR", "BORRADOR.TPS", 56, 6, 1,
     "COMENTARIOS"},
    {tables::borIngLayout, tables::B_I::kTable, "BOR_ING", "B_I", "BOR_ING.TPS", 152, 24, 3,
     nullptr},
    {tables::borNutLayout, tables::B_N::kTable, "BOR_NUT", "B_N", "BOR_NUT.TPS", 220, 19, 2,
     nullptr},
    {tables::historicoLayout, tables::HIS::kTable, "HISTORICO", "HIS", "HISTORIC.TPS", 64, 10, 2,
     "COMENTARIOS"},
    {tables::hisIngLayout, tables::H_I::kTable, "HIS_ING", "H_I", "HIS_ING.TPS", 156, 25, 3,
     nullptr},
    {tables::hisNutLayout, tables::H_N::kTable, "HIS_NUT", "H_N", "HIS_NUT.TPS", 123, 17, 2,
     nullptr},
    {tables::estIngLayout, tables::E_I::kTable, "EST_ING", "E_I", "EST_ING.TPS", 33, 8, 2, nullptr},
    {tables::estNutLayout, tables::E_N::kTable, "EST_NUT", "E_N", "EST_NUT.TPS", 147, 9, 2,
     nullptr},
    {tables::tablasnLayout, tables::TAN::kTable, "TABLASN", "TAN", "TABLASN.TPS", 35, 1, 1,
     nullptr},
    {tables::tablasn2Layout, tables::TAN2::kTable, "TABLASN2", "TAN2", "TABLASN2.TPS", 151, 6, 2,
     nullptr},
    {tables::tagingLayout, tables::TAG1::kTable, "TAGING", "TAG1", "TAGING.TPS", 6, 2, 1, nullptr},
    {tables::outputLayout, tables::OUT::kTable, "OUTPUT", "OUT", "OUTPUT.TPS", 341, 24, 2, nullptr},
};

// Row i of kTables must describe element i of layouts(), so this array's order is part of what is
// tested.
TEST(Layouts, EveryTableAsDocumentedInOrder) {
  const auto all = tables::layouts();
  ASSERT_EQ(all.size(), std::size(kTables));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Summary& t = kTables[i];
    const files::Layout& l = t.layout();
    SCOPED_TRACE(t.label);
    // Comparing addresses requires the accessor to return the very object the list holds.
    EXPECT_EQ(&l, &all[i]);
    EXPECT_EQ(l.label, t.label);
    EXPECT_EQ(l.prefix, t.prefix);
    EXPECT_EQ(l.fileName, t.file);
    EXPECT_EQ(l.recordSize, t.recordSize);
    EXPECT_EQ(l.fields.size(), static_cast<std::size_t>(t.fields));
    EXPECT_EQ(l.keys.size(), static_cast<std::size_t>(t.keys));
    // ASSERT so that l.memo-> below is dereferenced only when a memo exists.
    ASSERT_EQ(l.memo.has_value(), t.memo != nullptr);
    if (t.memo) {
      EXPECT_EQ(l.memo->name, t.memo);
    }
    tables::testing::expectSound(l);
    tables::testing::expectBuiltFrom(l, t.def);
  }
}

// Only a full label matches, in any case. A prefix such as "FOR", a file name, a shortened or
// lengthened label and the empty string all give nullptr.
TEST(Layouts, LookupByLabelIgnoresCase) {
  EXPECT_EQ(tables::findLayout("FORMULAS"), &tables::formulasLayout());
  EXPECT_EQ(tables::findLayout("tablasn2"), &tables::tablasn2Layout());
  EXPECT_EQ(tables::findLayout("Ing_Nut"), &tables::ingNutLayout());
  for (const char* unknown : {"", "FORMULA", "FORMULAS2", "FOR", "FORMULAS.TPS", "CONV0001"}) {
    EXPECT_EQ(tables::findLayout(unknown), nullptr) << unknown;
  }
}

// Spot checks of the typed constants against the layout: every kind, first and last fields,
// the widths and places that differ between similar tables.
using AnyField = std::variant<files::ByteField, files::ShortField, files::LongField,
                              files::RealField, files::StringField, files::DecimalField>;

// ref holds the typed constant in the variant alternative of its kind, and type, offset, width and
// places are what the layout must declare for that field.
struct ConstantCase {
  const files::Layout& (*layout)();
  const char* name;
  AnyField ref;
  files::FieldType type;
  int offset;
  int width;
  int places;
};

TEST(Layouts, FieldConstantsAgreeWithTheLayouts) {
  using files::FieldType;
  namespace t = tables;
  const ConstantCase cases[] = {
      {t::complejosLayout, "BLOQUE", t::COM::BLOQUE, FieldType::Byte, 108, 1, 0},
      {t::complejosLayout, "PRODUCCION", t::COM::PRODUCCION, FieldType::Long, 77, 4, 0},
      {t::parametrosLayout, "ULTCOMPLEJO", t::PAR::ULTCOMPLEJO, FieldType::Short, 1, 2, 0},
      {t::parametrosLayout, "ANALISISNUTRIENTES", t::PAR::ANALISISNUTRIENTES, FieldType::Byte, 12,
       1, 0},
      {t::ingredientesLayout, "MATSECA", t::ING::MATSECA, FieldType::Decimal, 34, 3, 2},
      {t::ingredientesLayout, "PRECIO", t::ING::PRECIO, FieldType::Decimal, 49, 7, 4},
      {t::nutrientesLayout, "FORMULA", t::NUT::FORMULA, FieldType::String, 36, 50, 0},
      {t::ingNutLayout, "VALOR2", t::I_N::VALOR2, FieldType::Real, 14, 8, 0},
      {t::preciosLayout, "FECHA", t::PRE::FECHA, FieldType::Long, 4, 4, 0},
      {t::formulasLayout, "NOMBRE", t::FOR::NOMBRE, FieldType::String, 8, 35, 0},
      {t::formulasLayout, "BASE", t::FOR::BASE, FieldType::Decimal, 66, 3, 2},
      {t::formulasLayout, "CONSUMO", t::FOR::CONSUMO, FieldType::Decimal, 69, 3, 3},
      {t::forIngLayout, "MINIMO", t::F_I::MINIMO, FieldType::Decimal, 15, 4, 4},
      {t::forIngLayout, "ORDENS", t::F_I::ORDENS, FieldType::String, 161, 20, 0},
      {t::forNutLayout, "COMPLEJO", t::F_N::COMPLEJO, FieldType::String, 0, 20, 0},
      {t::forNutLayout, "RELMAXIMO", t::F_N::RELMAXIMO, FieldType::String, 113, 75, 0},
      {t::forNutLayout, "IMPRIMIR", t::F_N::IMPRIMIR, FieldType::Byte, 268, 1, 0},
      {t::borradorLayout, "VERSION", t::BOR::VERSION, FieldType::Byte, 39, 1, 0},
      {t::borIngLayout, "MAXIMO", t::B_I::MAXIMO, FieldType::Decimal, 20, 4, 3},
      {t::borNutLayout, "RELMINIMO", t::B_N::RELMINIMO, FieldType::String, 39, 50, 0},
      {t::historicoLayout, "VERSION", t::HIS::VERSION, FieldType::String, 43, 1, 0},
      {t::hisIngLayout, "INCLUSIONMAX", t::H_I::INCLUSIONMAX, FieldType::Real, 148, 8, 0},
      {t::hisNutLayout, "FECHA", t::H_N::FECHA, FieldType::Long, 22, 4, 0},
      {t::estIngLayout, "ESTANDAR", t::E_I::ESTANDAR, FieldType::String, 2, 10, 0},
      {t::estNutLayout, "MAXIMO", t::E_N::MAXIMO, FieldType::Decimal, 40, 6, 4},
      {t::tablasnLayout, "NOMBRE", t::TAN::NOMBRE, FieldType::String, 0, 35, 0},
      {t::tablasn2Layout, "NUTRIENTE", t::TAN2::NUTRIENTE, FieldType::Short, 35, 2, 0},
      {t::tagingLayout, "INGREDIENTE", t::TAG1::INGREDIENTE, FieldType::Long, 2, 4, 0},
      {t::outputLayout, "STRING5", t::OUT::STRING5, FieldType::String, 173, 60, 0},
      {t::outputLayout, "REAL12", t::OUT::REAL12, FieldType::Real, 333, 8, 0},
  };
  for (const ConstantCase& c : cases) {
    const files::Layout& l = c.layout();
    SCOPED_TRACE(l.prefix + ":" + c.name);
    const files::FieldDecl* f = tables::testing::field(l, c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, c.type);
    EXPECT_EQ(f->offset, c.offset);
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->places, c.places);
    // The test requires that, for example, a RealField, the fourth alternative with index 3, have
    // FieldType::Real equal to 3.
    EXPECT_EQ(static_cast<FieldType>(c.ref.index()), c.type);  // variant order = FieldType order
    // Strings and decimals carry their own width, which is compared directly. For the fixed-width
    // kinds, the size of the type that get returns must equal the declared width, so a LongField
    // over 4 bytes must return a 4-byte value.
    std::visit(
        [&](const auto& ref) {
          using Ref = std::decay_t<decltype(ref)>;
          EXPECT_EQ(ref.offset, f->offset);
          if constexpr (std::is_same_v<Ref, files::StringField>) {
            EXPECT_EQ(ref.width, f->width);
          } else if constexpr (std::is_same_v<Ref, files::DecimalField>) {
            EXPECT_EQ(ref.length, f->width);
            EXPECT_EQ(ref.places, f->places);
          } else {
            using Value = decltype(ref.get(std::declval<const files::RecordBytes&>()));
            EXPECT_EQ(static_cast<int>(sizeof(Value)), f->width);
          }
        },
        c.ref);
  }
}

// Each line is what keyLine prints. In FOR_ING's KSOLUCION, for example, ORDENS and SOLUCION sort
// descending within COMPLEJO and FORMULA.
TEST(Layouts, KeysSpotChecks) {
  namespace t = tables;
  struct Case {
    const files::Layout& (*layout)();
    int key;
    const char* line;
  } cases[] = {
      {t::forIngLayout, t::F_I::KSOLUCION,
       "KSOLUCION,UNIQUE,COMPLEJO,FORMULA,-ORDENS,-SOLUCION,INGREDIENTE"},
      {t::forIngLayout, t::F_I::KINGREDIENTE, "KINGREDIENTE,UNIQUE,COMPLEJO,INGREDIENTE,FORMULA"},
      {t::borIngLayout, t::B_I::KSOLUCION,
       "KSOLUCION,UNIQUE,COMPLEJO,RACION,VERSION,-SOLUCION,INGREDIENTE"},
      {t::hisIngLayout, t::H_I::KSOLUCION,
       "KSOLUCION,UNIQUE,COMPLEJO,RACION,FECHA,VERSION,-SOLUCION,INGREDIENTE"},
      {t::hisNutLayout, t::H_N::KNUTRIENTE,
       "KNUTRIENTE,UNIQUE,NUTRIENTE,COMPLEJO,FORMULA,FECHA,VERSION"},
      {t::outputLayout, t::OUT::K1, "K1,DUP,SHORT1,SHORT2,SHORT3"},
      {t::outputLayout, t::OUT::K2, "K2,DUP,LONG1,SHORT1"},
      {t::preciosLayout, t::PRE::KINGREDIENTE, "KINGREDIENTE,DUP,COMPLEJO,INGREDIENTE,FECHA"},
      {t::complejosLayout, t::COM::KEMPRESA, "KEMPRESA,DUP,EMPRESA,NOMBRE"},
      {t::complejosLayout, t::COM::KNOMBRE, "KNOMBRE,UNIQUE,NOMBRE,EMPRESA"},
      {t::formulasLayout, t::FOR::KCODIGO, "KCODIGO,UNIQUE,COMPLEJO,CODIGO"},
      {t::ingredientesLayout, t::ING::KNOMBRE, "KNOMBRE,UNIQUE,COMPLEJO,NOMBRE"},
      {t::ingNutLayout, t::I_N::KNUTRIENTE, "KNUTRIENTE,UNIQUE,NUTRIENTE,COMPLEJO,INGREDIENTE"},
      {t::tagingLayout, t::TAG1::KINGREDIENTE, "KINGREDIENTE,UNIQUE,COMPLEJO,INGREDIENTE"},
  };
  for (const Case& c : cases) {
    const files::Layout& l = c.layout();
    // The key index is checked before keys[] is read, so a wrong constant fails instead of reading
    // out of range.
    ASSERT_LT(c.key, static_cast<int>(l.keys.size())) << c.line;
    EXPECT_EQ(keyLine(l, l.keys[static_cast<std::size_t>(c.key)]), c.line) << l.label;
  }
}

// Every key of every table is visited in layouts() order, and the expected vector fixes both which
// keys allow duplicates and their order.
TEST(Layouts, OnlyTheFourDocumentedKeysAllowDuplicates) {
  std::vector<std::string> dup;
  for (const files::Layout& l : tables::layouts()) {
    for (const files::KeyDecl& k : l.keys) {
      if (!k.unique) dup.push_back(l.prefix + ":" + k.name);
    }
  }
  EXPECT_EQ(dup,
            (std::vector<std::string>{"COM:KEMPRESA", "PRE:KINGREDIENTE", "OUT:K1", "OUT:K2"}));
}

// Key constants are indices into the layout's keys vector in declaration order; COM::KEMPRESA is
// 2, the third key of COMPLEJOS.
TEST(Layouts, KeyNumbersFollowDeclarationOrder) {
  EXPECT_EQ(tables::FOR::KCODIGO, 0);
  EXPECT_EQ(tables::FOR::KNOMBRE, 1);
  EXPECT_EQ(tables::F_I::KFORMULA, 0);
  EXPECT_EQ(tables::F_I::KINGREDIENTE, 1);
  EXPECT_EQ(tables::F_I::KSOLUCION, 2);
  EXPECT_EQ(tables::COM::KEMPRESA, 2);
  EXPECT_EQ(tables::OUT::K2, 1);
}

}  // namespace

namespace {

// The constants put each value at its own bytes of the stored record and nowhere else.
TEST(Layouts, ConstantsWriteTheStoredBytes) {
  namespace F = tables::FOR;
  // Filling with 0xEE makes any byte no setter writes keep 0xEE, so a write outside a field's
  // bytes shows up in the comparison.
  files::RecordBytes r(static_cast<std::size_t>(F::kTable.recordSize), 0xEE);
  // head shows 0x0102 stored low byte first, as 0x02, 0x01.
  F::COMPLEJO.set(F::record(r), 0x0102);
  F::FECHA.set(F::record(r), 4);
  F::NOMBRE.set(F::record(r), text::ansi("Maíz"));
  // DECIMAL set returns whether the value fit; both values here must.
  ASSERT_TRUE(F::BASE.set(F::record(r), 12.5));
  ASSERT_TRUE(F::CONSUMO.set(F::record(r), 1.234));
  F::FASE.set(F::record(r), 7);

  files::RecordBytes want(r.size(), 0xEE);
  // COMPLEJO fills bytes 0–1 and FECHA bytes 2–5. Bytes 6 and 7 are not set here and must still
  // hold 0xEE.
  const std::uint8_t head[] = {0x02, 0x01, 0x04, 0x00, 0x00, 0x00};
  std::copy(std::begin(head), std::end(head), want.begin());
  // The expected name is the ANSI text padded by text::fixed to the field's 35 bytes starting at
  // offset 8.
  const std::string name = text::fixed(text::ansi("Maíz"), 35);
  std::copy(name.begin(), name.end(), want.begin() + 8);
  want[65] = 7;
  // Digits are packed two per byte with the places counted from the right. BASE 12.5 at bytes
  // 66–68 and CONSUMO 1.234, which has three places, at 69–71 give these six bytes.
  const std::uint8_t decimals[] = {0x00, 0x12, 0x50, 0x00, 0x12, 0x34};  // 012.50, 01.234
  std::copy(std::begin(decimals), std::end(decimals), want.begin() + 66);
  EXPECT_EQ(r, want);
  // get returns the whole padded field, not the trimmed text that was set.
  EXPECT_EQ(F::NOMBRE.get(F::record(r)), name);
  EXPECT_DOUBLE_EQ(F::BASE.get(F::record(r)), 12.5);
}

// A DECIMAL of 3 bytes and 2 places holds at most 999.99; a value that does not fit is
// refused and leaves the field as it was.
TEST(Layouts, DecimalFieldLimits) {
  files::RecordBytes bytes(static_cast<std::size_t>(tables::ING::kTable.recordSize), 0);
  const auto r = tables::ING::record(bytes);
  const auto& m = tables::ING::MATSECA;
  // 100 with two places is the digits 10000, stored as 01 00 00.
  ASSERT_TRUE(m.set(r, 100));
  EXPECT_EQ(bytes[34], 0x01);
  EXPECT_EQ(bytes[35], 0x00);
  EXPECT_EQ(bytes[36], 0x00);
  EXPECT_DOUBLE_EQ(m.get(r), 100.0);
  // 999.99 is written first, so the refused 1000 has a known earlier value to compare against.
  ASSERT_TRUE(m.set(r, 999.99));
  EXPECT_FALSE(m.set(r, 1000));
  EXPECT_DOUBLE_EQ(m.get(r), 999.99);
}

}  // namespace
