/*
 * Helpers that build LINES.TPS files from Line values and read them back by ingredient number:
 * fill sets a whole record, addLine and makeLines add records through it, and readIngredients
 * reads on from wherever the file was last positioned.
 */
#pragma once
// Filling and reading records of the test layout.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/table_file.h"
#include "tests/platform/files/fixture.h"

namespace filestest {

// Every member defaults to zero or empty, so a brace list can give only the leading fields and the
// rest stay empty as far as keys are concerned.
struct Line {
  std::int16_t complejo = 0;
  std::int16_t formula = 0;
  std::int16_t ingrediente = 0;
  double solucion = 0;
  std::string ordens{};
  std::string nombre{};
  double precio = 0;
  std::uint8_t flag = 0;
  std::int32_t cant = 0;
  std::string memo{};
};

inline void fill(files::TableFile& t, const Line& x) {
  t.clear();
  auto& r = t.record();
  L::COMPLEJO.set(r, x.complejo);
  L::FORMULA.set(r, x.formula);
  L::INGREDIENTE.set(r, x.ingrediente);
  L::SOLUCION.set(r, x.solucion);
  L::ORDENS.set(r, x.ordens);
  L::NOMBRE.set(r, x.nombre);
  EXPECT_TRUE(L::PRECIO.set(r, x.precio));
  L::FLAG.set(r, x.flag);
  L::CANT.set(r, x.cant);
  // The memo is padded or cut to 40, the size declared in the layout's MemoDecl.
  t.memo() = text::fixed(x.memo, 40);
}

inline void addLine(files::TableFile& t, const Line& x) {
  fill(t, x);
  t.add();
  // An ASSERT in a helper returns only from the helper, so the calling test goes on.
  ASSERT_EQ(files::errorCode(), 0) << "adding ingredient " << x.ingrediente;
}

// Creates LINES.TPS, opens it shared and adds the lines.
inline void makeLines(files::TableFile& t, const std::vector<Line>& lines) {
  t.create();
  ASSERT_EQ(files::errorCode(), 0);
  t.open();
  ASSERT_EQ(files::errorCode(), 0);
  for (const Line& x : lines) addLine(t, x);
}

// Every remaining record from the current position: INGREDIENTE of each.
inline std::vector<int> readIngredients(files::TableFile& t) {
  std::vector<int> out;
  for (;;) {
    t.next();
    if (files::errorCode() != 0) break;
    out.push_back(L::INGREDIENTE.get(t.record()));
  }
  // Any stop other than running past the last record fails the test.
  EXPECT_EQ(files::errorCode(), files::kRecordNotAvailable);
  return out;
}

}  // namespace filestest
