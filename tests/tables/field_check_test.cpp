// A field constant belongs to its table's record: debug builds stop a read or write of it in
// another table's record buffer instead of handing back bytes of the wrong field.
#include <gtest/gtest.h>

#include <functional>

#include "tables/table_fields.h"

namespace {

using files::RecordBytes;
namespace T = tables;

RecordBytes recordOf(const T::TableDef& table) {
  return RecordBytes(static_cast<std::size_t>(table.recordSize), 0);
}

TEST(FieldCheck, AFieldUsedOnAnotherTablesRecordStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is made in debug builds";
#else
  RecordBytes formula = recordOf(T::FOR::kTable);
  const std::function<void()> wrong[] = {
      [&] { (void)T::ING::CODIGO.get(formula); },  [&] { T::ING::CODIGO.set(formula, 1); },
      [&] { (void)T::ING::NOMBRE.get(formula); },  [&] { T::ING::NOMBRE.set(formula, "x"); },
      [&] { (void)T::ING::MATSECA.get(formula); }, [&] { (void)T::ING::MATSECA.set(formula, 1.5); },
  };
  for (const auto& use : wrong) EXPECT_DEATH(use(), "another table");
  // The same fields on their own record are fine.
  RecordBytes ingredient = recordOf(T::ING::kTable);
  T::ING::NOMBRE.set(ingredient, "Maiz");
  EXPECT_TRUE(T::ING::MATSECA.set(ingredient, 1.5));
  EXPECT_EQ(T::ING::MATSECA.get(ingredient), 1.5);
#endif
}

}  // namespace
