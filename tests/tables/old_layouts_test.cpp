/*
 * Checks the layouts of older file versions against a hand-written summary, against each other,
 * and against the current layouts. The first test walks kOld in the same order as
 * tables::old::layouts(). For each layout it compares the names, record size, field and key counts
 * and memo, then passes structural checks to expectSound and expectBuiltFrom. A second test
 * requires each program's target layout to store exactly what the next program reads. A third
 * rebuilds each newer layout's field list from the older one plus the documented additions, and
 * the last two pin single keys and field constants.
 */
#include "tables/old_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "layout_check.h"
#include "tables/layouts.h"
#include "tables/old_fields.h"

namespace {

using tables::testing::fieldNames;
using tables::testing::keyLine;

// Expected facts for one old layout. The rows of kOld must follow the order of
// tables::old::layouts(), because the first test matches them by index.
struct Summary {
  // A function returning the layout by reference, so the test can check that it hands back the
  // very object listed by layouts().
  const files::Layout& (*layout)();
  // The table definition the layout must be built from, as checked by expectBuiltFrom.
  const tables::TableDef& def;
  const char* label;
  const char* prefix;
  const char* file;
  int recordSize;
  int fields;
  int keys;
  // Name of the memo field, or nullptr when the layout must have no memo.
  const char* memo;
};

// Five rows describe FORMULAS.TPS. Each target row shares its record size, field count and key
// count with the read row of the same level (66/12/2 and 69/13/2) but has its own label and
// prefix.
const Summary kOld[] = {
    {tables::old::formulasL1Layout, tables::old::FORMULAS_L1::kTable, "FORMULA2", "IN",
     "FORMULAS.TPS", 62, 11, 2, "COMENTARIOS"},
    {tables::old::formulasL2Layout, tables::old::FORMULAS_L2::kTable, "FORMULAS2", "IN",
     "FORMULAS.TPS", 66, 12, 2, "COMENTARIOS"},
    {tables::old::formulasL3Layout, tables::old::FORMULAS_L3::kTable, "FORMULAS2", "IN",
     "FORMULAS.TPS", 69, 13, 2, "COMENTARIOS"},
    {tables::old::formulasL2TargetLayout, tables::old::FORMULAS_L2::kTarget, "FORMULAS", "FOR",
     "FORMULAS.TPS", 66, 12, 2, "COMENTARIOS"},
    {tables::old::formulasL3TargetLayout, tables::old::FORMULAS_L3::kTarget, "FORMULAS", "FOR",
     "FORMULAS.TPS", 69, 13, 2, "COMENTARIOS"},
    {tables::old::forNut2Layout, tables::old::FOR_NUT2::kTable, "FOR_NUT2", "IN", "FOR_NUT.TPS",
     219, 18, 2, nullptr},
    {tables::old::forIng2Layout, tables::old::FOR_ING2::kTable, "FOR_ING2", "IN", "FOR_ING.TPS",
     159, 24, 3, nullptr},
    {tables::old::ingredientes2Layout, tables::old::INGREDIENTES2::kTable, "INGREDIENTES2", "IN2",
     "INGREDIE.TPS", 53, 11, 2, "ESPECIFICACIONES"},
    {tables::old::ingNut2Layout, tables::old::ING_NUT2::kTable, "ING_NUT2", "IN3", "ING_NUT.TPS",
     65, 6, 2, nullptr},
};

// The count is asserted first, so a layout added to layouts() without a row here fails at once
// instead of shifting every later comparison.
TEST(OldLayouts, EveryLayoutAsDocumented) {
  const auto all = tables::old::layouts();
  ASSERT_EQ(all.size(), std::size(kOld));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Summary& t = kOld[i];
    const files::Layout& l = t.layout();
    // The record size joins the label in the trace because a label alone is ambiguous: FORMULAS2
    // names both the L2 and the L3 row.
    SCOPED_TRACE(std::string(t.label) + " " + std::to_string(t.recordSize));
    // Compares addresses: the accessor must return the same object that layouts() lists, not an
    // equal copy.
    EXPECT_EQ(&l, &all[i]);
    EXPECT_EQ(l.label, t.label);
    EXPECT_EQ(l.prefix, t.prefix);
    EXPECT_EQ(l.fileName, t.file);
    EXPECT_EQ(l.recordSize, t.recordSize);
    EXPECT_EQ(l.fields.size(), static_cast<std::size_t>(t.fields));
    EXPECT_EQ(l.keys.size(), static_cast<std::size_t>(t.keys));
    // An ASSERT, so the memo dereference below only runs when both sides agree a memo exists.
    ASSERT_EQ(l.memo.has_value(), t.memo != nullptr);
    if (t.memo) {
      EXPECT_EQ(l.memo->name, t.memo);
    }
    // Every key of every old layout must be unique; the key name in the message identifies the one
    // that is not.
    for (const files::KeyDecl& k : l.keys) EXPECT_TRUE(k.unique) << k.name;
    tables::testing::expectSound(l);
    tables::testing::expectBuiltFrom(l, t.def);
  }
}

// Two layouts store the same bytes when fields, keys and memo agree; label and prefix are
// names only.
void expectSameStoredLayout(const files::Layout& a, const files::Layout& b) {
  // Both labels go in the trace because the two layouts being compared carry different names.
  SCOPED_TRACE(a.label + " / " + b.label);
  EXPECT_EQ(a.recordSize, b.recordSize);
  ASSERT_EQ(a.fields.size(), b.fields.size());
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    EXPECT_EQ(a.fields[i].name, b.fields[i].name);
    EXPECT_EQ(a.fields[i].type, b.fields[i].type);
    EXPECT_EQ(a.fields[i].offset, b.fields[i].offset);
    EXPECT_EQ(a.fields[i].width, b.fields[i].width);
    EXPECT_EQ(a.fields[i].places, b.fields[i].places);
  }
  ASSERT_EQ(a.keys.size(), b.keys.size());
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    // Keys are compared as the one-line text keyLine renders, the same form the key spot checks
    // use.
    EXPECT_EQ(keyLine(a, a.keys[i]), keyLine(b, b.keys[i]));
  }
  // Only the memo's name and width are compared, since those are all this check treats as the
  // memo's stored form.
  ASSERT_EQ(a.memo.has_value(), b.memo.has_value());
  if (a.memo) {
    EXPECT_EQ(a.memo->name, b.memo->name);
    EXPECT_EQ(a.memo->width, b.memo->width);
  }
}

// What one program writes is exactly what the next one in the chain reads.
TEST(OldLayouts, FormulasChainHandsOnTheSameStoredLayout) {
  // The L2 target must match the L2 read layout, and the L3 target the L3 read layout, field for
  // field, even though their labels and prefixes differ.
  expectSameStoredLayout(tables::old::formulasL2TargetLayout(), tables::old::formulasL2Layout());
  expectSameStoredLayout(tables::old::formulasL3TargetLayout(), tables::old::formulasL3Layout());
}

// Takes the list by value and returns the changed copy. An empty `before` appends, and so does a
// `before` that is missing, because std::find then returns end. For example, inserting "FECHA"
// before "CODIGO" in {A, CODIGO} gives {A, FECHA, CODIGO}.
std::vector<std::string> inserted(std::vector<std::string> v, const std::string& before,
                                  const std::string& name) {
  auto at = before.empty() ? v.end() : std::find(v.begin(), v.end(), before);
  v.insert(at, name);
  return v;
}

// Each newer layout is the older one with the documented fields added, every other field of
// the same type and width.
TEST(OldLayouts, NewerLayoutsAddOnlyTheDocumentedFields) {
  using tables::old::formulasL1Layout, tables::old::formulasL2Layout, tables::old::formulasL3Layout;
  // One step from an older layout to a newer one. `added` is a flat list of (name, before) pairs,
  // applied in order.
  struct Case {
    const files::Layout& older;
    const files::Layout& newer;
    std::vector<std::string> added;  // name, then the field it goes before ("" = the end)
  } cases[] = {
      {formulasL1Layout(), formulasL2Layout(), {"FECHA", "CODIGO"}},
      {formulasL2Layout(), formulasL3Layout(), {"CONSUMO", ""}},
      {formulasL3Layout(), tables::formulasLayout(), {"BASE", "CONSUMO"}},
      {tables::old::forNut2Layout(), tables::forNutLayout(), {}},
      {tables::old::forIng2Layout(), tables::forIngLayout(), {"ORDEN", "", "ORDENS", ""}},
      {tables::old::ingredientes2Layout(), tables::ingredientesLayout(), {"MATSECA", "TIPO"}},
      {tables::old::ingNut2Layout(), tables::ingNutLayout(), {"VALOR2", "AUTOMATICO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.older.label + " -> " + c.newer.label);
    std::vector<std::string> want = fieldNames(c.older);
    // Pairs are applied in sequence, so for FOR_ING "ORDEN" is appended first and "ORDENS" is then
    // appended after it. An empty list, as for FOR_NUT, requires identical names. The `i + 1`
    // bound ignores a trailing unpaired entry.
    for (std::size_t i = 0; i + 1 < c.added.size(); i += 2) {
      want = inserted(want, c.added[i + 1], c.added[i]);
    }
    EXPECT_EQ(fieldNames(c.newer), want);
    // Only fields that exist in the older layout are checked for type, places and width; added
    // fields are checked by name alone. Offsets are not compared, because insertions shift them.
    for (const files::FieldDecl& f : c.older.fields) {
      const files::FieldDecl* n = tables::testing::field(c.newer, f.name);
      ASSERT_NE(n, nullptr) << f.name;
      EXPECT_EQ(n->type, f.type) << f.name;
      EXPECT_EQ(n->places, f.places) << f.name;
      // The relation texts of FOR_NUT are the one field that was widened (50 -> 75).
      const bool widened = c.newer.label == "FOR_NUT" && f.name.starts_with("REL");
      // For FOR_NUT every field whose name starts with REL must be 75 wide in the newer layout and
      // 50 in the older, e.g. RELMAXIMO, whose old width of 50 is also pinned below.
      EXPECT_EQ(n->width, widened ? 75 : f.width) << f.name;
      if (widened) {
        EXPECT_EQ(f.width, 50);
      }
    }
    // Only the presence of a memo must carry over; its name is not compared here.
    ASSERT_EQ(c.older.memo.has_value(), c.newer.memo.has_value());
  }
}

// Each case names a key by its index constant and gives the full line keyLine must render for it.
TEST(OldLayouts, KeysSpotChecks) {
  namespace o = tables::old;
  struct Case {
    const files::Layout& (*layout)();
    int key;
    const char* line;
  } cases[] = {
      {o::forIng2Layout, o::FOR_ING2::KSOLUCION,
       "KSOLUCION,UNIQUE,COMPLEJO,FORMULA,-SOLUCION,INGREDIENTE"},
      {o::forNut2Layout, o::FOR_NUT2::KNUTRIENTE, "KNUTRIENTE,UNIQUE,NUTRIENTE,COMPLEJO,FORMULA"},
      {o::ingredientes2Layout, o::INGREDIENTES2::KCODIGO, "KCODIGO,UNIQUE,COMPLEJO,CODIGO"},
      {o::ingNut2Layout, o::ING_NUT2::KINGREDIENTE,
       "KINGREDIENTE,UNIQUE,COMPLEJO,INGREDIENTE,NUTRIENTE"},
      {o::formulasL1Layout, o::FORMULAS_L1::KNOMBRE, "KNOMBRE,UNIQUE,COMPLEJO,NOMBRE"},
  };
  for (const Case& c : cases) {
    const files::Layout& l = c.layout();
    // Guards the index before it is used to read l.keys.
    ASSERT_LT(c.key, static_cast<int>(l.keys.size())) << c.line;
    EXPECT_EQ(keyLine(l, l.keys[static_cast<std::size_t>(c.key)]), c.line) << l.label;
  }
}

// Pins single field constants by value. Each offset falls inside the record size listed in kOld,
// e.g. IMPRIMIR at 218 in the 219-byte FOR_NUT2 record. INGREDIENTES2::PRECIO is checked through
// its `length` member, not `width`.
TEST(OldLayouts, FieldConstantsSpotChecks) {
  namespace o = tables::old;
  EXPECT_EQ(o::FORMULAS_L1::NOMBRE.offset, 4);
  EXPECT_EQ(o::FORMULAS_L1::FASE.offset, 61);
  EXPECT_EQ(o::FORMULAS_L2::FECHA.offset, 2);
  EXPECT_EQ(o::FORMULAS_L3::CONSUMO.offset, 66);
  EXPECT_EQ(o::FORMULAS_L3::CONSUMO.places, 3);
  EXPECT_EQ(o::FOR_NUT2::RELMAXIMO.offset, 88);
  EXPECT_EQ(o::FOR_NUT2::RELMAXIMO.width, 50);
  EXPECT_EQ(o::FOR_NUT2::IMPRIMIR.offset, 218);
  EXPECT_EQ(o::FOR_ING2::INCLUSIONMAX.offset, 151);
  EXPECT_EQ(o::INGREDIENTES2::TIPO.offset, 34);
  EXPECT_EQ(o::INGREDIENTES2::PRECIO.offset, 46);
  EXPECT_EQ(o::INGREDIENTES2::PRECIO.length, 7);
  EXPECT_EQ(o::ING_NUT2::FORMULA.offset, 15);
  EXPECT_EQ(o::ING_NUT2::FORMULA.width, 50);
}

}  // namespace
