/*
 * Checks that a layout's signature lists the record size, each field with its type and offset, and
 * each key as UNIQUE or DUP with its components by name, where a minus marks a descending
 * component, and then the memo. Entries are one per line with no final newline. Also checks that
 * field and key lookups ignore case and give -1 for an unknown name.
 */
#include "platform/files/layout.h"

#include <gtest/gtest.h>

#include "tests/platform/files/fixture.h"

namespace {

TEST(Layout, SignatureListsRecordFieldsKeysAndMemo) {
  EXPECT_EQ(filestest::linesLayout().signature(),
            "rec=54\n"
            "field=COMPLEJO,SHORT,0\n"
            "field=FORMULA,SHORT,2\n"
            "field=INGREDIENTE,SHORT,4\n"
            "field=SOLUCION,REAL,6\n"
            "field=ORDENS,STRING(20),14\n"
            "field=NOMBRE,STRING(10),34\n"
            "field=PRECIO,DECIMAL(5,2),44\n"
            "field=FLAG,BYTE,49\n"
            "field=CANT,LONG,50\n"
            "key=KFORMULA,UNIQUE,COMPLEJO,FORMULA,INGREDIENTE\n"
            "key=KSOLUCION,UNIQUE,COMPLEJO,FORMULA,-ORDENS,-SOLUCION,INGREDIENTE\n"
            "key=KNOMBRE,UNIQUE,NOMBRE\n"
            "key=KPRECIO,DUP,PRECIO\n"
            "key=KCANT,DUP,CANT,COMPLEJO\n"
            "memo=COMENTARIOS,40");
  EXPECT_EQ(filestest::plainLayout().signature(),
            "rec=4\nfield=CODIGO,LONG,0\nkey=KCODIGO,UNIQUE,CODIGO");
}

TEST(Layout, LooksUpFieldsAndKeysWithoutRegardToCase) {
  const files::Layout l = filestest::linesLayout();
  EXPECT_EQ(l.fieldIndex("ordens"), 4);
  EXPECT_EQ(l.fieldIndex("CANT"), 8);
  EXPECT_EQ(l.fieldIndex("NOPE"), -1);
  EXPECT_EQ(l.keyIndex("ksolucion"), 1);
  EXPECT_EQ(l.keyIndex("KNOPE"), -1);
}

}  // namespace
