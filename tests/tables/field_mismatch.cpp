// Compiled, not run: each MISMATCH case uses a field on a record of another layout and must
// not compile; with no case chosen the same uses on the right records compile.
#include "platform/files/fields.h"
#include "tables/objects.h"
#include "tables/old_fields.h"
#include "tables/table_fields.h"
#include "tables/table_rules.h"

namespace T = tables;

struct Tables {
  T::AccessTo<T::TableId::FORMULAS> formulas;
  T::AccessTo<T::TableId::FOR_ING> forIng;
  T::AccessTo<T::TableId::INGREDIENTES> ingredientes;
};

std::string probe(files::RecordBytes& bytes, const Tables& t) {
#if MISMATCH == 1
  // A formula record read as an ingredient (the sizes differ).
  return T::ING::NOMBRE.get(T::FOR::record(bytes));
#elif MISMATCH == 2
  // BORRADOR and INGREDIENTES records have the same size: only the layout tells them apart.
  return T::ING::NOMBRE.get(T::BOR::record(bytes));
#elif MISMATCH == 3
  // A record of the older FOR_ING layout read with the current layout's field.
  return std::to_string(T::F_I::SOLUCION.get(T::old::FOR_ING2::record(bytes)));
#elif MISMATCH == 4
  // Bytes that name no layout at all.
  T::ING::CODIGO.set(bytes, 1);
  return {};
#elif MISMATCH == 5
  // The buffer of another table's access object.
  return T::ING::NOMBRE.get(t.formulas.buffer());
#elif MISMATCH == 6
  // A field written into another table's access object.
  T::NUT::CODIGO.set(t.ingredientes.buffer(), 1);
  return {};
#elif MISMATCH == 7
  // A relation linking a field of a table that is neither its parent nor its child.
  (void)T::relation<T::TableId::FORMULAS, T::TableId::FOR_NUT>(0, 0, 0,
                                                               {{T::FOR::CODIGO, T::F_I::FORMULA}});
  return {};
#else
  (void)T::relation<T::TableId::FORMULAS, T::TableId::FOR_NUT>(0, 0, 0,
                                                               {{T::FOR::CODIGO, T::F_N::FORMULA}});
  T::ING::CODIGO.set(T::ING::record(bytes), 1);
  T::F_I::ORDENS.set(t.forIng.buffer(), "1");
  return T::ING::NOMBRE.get(t.ingredientes.buffer()) + T::BOR::NOMBRE.get(T::BOR::record(bytes)) +
         std::to_string(T::old::FOR_ING2::SOLUCION.get(T::old::FOR_ING2::record(bytes)));
#endif
}
