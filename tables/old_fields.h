/*
 * Each namespace pairs an offset-ordered field list with a table definition: label, prefix, record
 * size, fields and keys, then for some a memo name with a number, and a file name. static_asserts
 * reject a malformed definition at compile time, and the TABLES_ lines declare each layout's
 * record, field and key constants.
 */
#pragma once
// The older layouts the migration programs read, and the intermediate FORMULAS layouts they
// write, declared like the 22 current tables. Each old layout is read from the table's own
// file under a label and prefix of its own. FORMULAS went through four layouts: 1 (no FECHA),
// 2 (FECHA after COMPLEJO), 3 (CONSUMO at the end) and 4, the current one (BASE before
// CONSUMO). Layouts 2 and 3 are written under FORMULAS/FOR by one program and read under
// FORMULAS2/IN by the next, so both sides share one field list.
#include "tables/schema.h"

// One field a line, as the layouts are read and checked.
// clang-format off

namespace tables::old {

// Shared by FORMULAS layouts 1 to 3. Both keys are unique within a complex, one on CODIGO and one
// on NOMBRE, so two formulas of one complex can share neither.
inline constexpr KeyDef kFormulasKeys[] = {
    {"KCODIGO", UNIQUE, {"COMPLEJO", "CODIGO"}},
    {"KNOMBRE", UNIQUE, {"COMPLEJO", "NOMBRE"}},
};

// FORMULAS layout 1: 62 bytes.
namespace FORMULAS_L1 {
// Offsets follow from sizes of 2 per SHORT, 8 per REAL, 1 per BYTE and a STRING's length. NOMBRE
// at 4 takes 35 bytes, so PRODUCCION starts at 39, and FASE's one byte ends the record at 62.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"CODIGO", SHORT, 2},
    {"NOMBRE", STRING, 4, 35},
    {"PRODUCCION", REAL, 39},
    {"BATCH", SHORT, 47},
    {"COSTO", REAL, 49},
    {"FACTIBLE", BYTE, 57},
    {"SELECCIONADA", BYTE, 58},
    {"ACTIVA", BYTE, 59},
    {"ESPECIE", BYTE, 60},
    {"FASE", BYTE, 61},
};
inline constexpr const auto& kKeys = kFormulasKeys;
// Read only, under the label FORMULA2 with prefix IN, from FORMULAS.TPS; this layout has no target
// definition.
inline constexpr TableDef kTable{"FORMULA2", "IN", 62, kFields, kKeys,
                                 "COMENTARIOS", 1000, "FORMULAS.TPS"};
// Checked at compile time: a definition that fails schema::wellFormed stops the build.
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Real, PRODUCCION);
TABLES_FIELD(Short, BATCH);
TABLES_FIELD(Real, COSTO);
TABLES_FIELD(Byte, FACTIBLE);
TABLES_FIELD(Byte, SELECCIONADA);
TABLES_FIELD(Byte, ACTIVA);
TABLES_FIELD(Byte, ESPECIE);
TABLES_FIELD(Byte, FASE);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace FORMULAS_L1

// FORMULAS layout 2: 66 bytes.
namespace FORMULAS_L2 {
// FECHA, a 4-byte LONG at 2, pushes every later field 4 bytes on from layout 1, so CODIGO moves
// from 2 to 6 and the record grows from 62 to 66.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"FECHA", LONG, 2},
    {"CODIGO", SHORT, 6},
    {"NOMBRE", STRING, 8, 35},
    {"PRODUCCION", REAL, 43},
    {"BATCH", SHORT, 51},
    {"COSTO", REAL, 53},
    {"FACTIBLE", BYTE, 61},
    {"SELECCIONADA", BYTE, 62},
    {"ACTIVA", BYTE, 63},
    {"ESPECIE", BYTE, 64},
    {"FASE", BYTE, 65},
};
inline constexpr const auto& kKeys = kFormulasKeys;
inline constexpr TableDef kTable{"FORMULAS2", "IN", 66, kFields, kKeys,
                                 "COMENTARIOS", 1000, "FORMULAS.TPS"};
// Same field list and size as kTable but under FORMULAS/FOR and with no file name of its own, so a
// record of one has the bytes of a record of the other.
inline constexpr TableDef kTarget{"FORMULAS", "FOR", 66, kFields, kKeys, "COMENTARIOS", 1000};
static_assert(schema::wellFormed(kTable) && schema::wellFormed(kTarget));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Real, PRODUCCION);
TABLES_FIELD(Short, BATCH);
TABLES_FIELD(Real, COSTO);
TABLES_FIELD(Byte, FACTIBLE);
TABLES_FIELD(Byte, SELECCIONADA);
TABLES_FIELD(Byte, ACTIVA);
TABLES_FIELD(Byte, ESPECIE);
TABLES_FIELD(Byte, FASE);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace FORMULAS_L2

// FORMULAS layout 3: 69 bytes.
namespace FORMULAS_L3 {
// Layout 2's fields unchanged, plus CONSUMO at 66. A DECIMAL here occupies as many bytes as its
// first number, so its 3 bytes end the record at 69.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"FECHA", LONG, 2},
    {"CODIGO", SHORT, 6},
    {"NOMBRE", STRING, 8, 35},
    {"PRODUCCION", REAL, 43},
    {"BATCH", SHORT, 51},
    {"COSTO", REAL, 53},
    {"FACTIBLE", BYTE, 61},
    {"SELECCIONADA", BYTE, 62},
    {"ACTIVA", BYTE, 63},
    {"ESPECIE", BYTE, 64},
    {"FASE", BYTE, 65},
    {"CONSUMO", DECIMAL, 66, 3, 3},
};
inline constexpr const auto& kKeys = kFormulasKeys;
inline constexpr TableDef kTable{"FORMULAS2", "IN", 69, kFields, kKeys,
                                 "COMENTARIOS", 1000, "FORMULAS.TPS"};
inline constexpr TableDef kTarget{"FORMULAS", "FOR", 69, kFields, kKeys, "COMENTARIOS", 1000};
static_assert(schema::wellFormed(kTable) && schema::wellFormed(kTarget));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Real, PRODUCCION);
TABLES_FIELD(Short, BATCH);
TABLES_FIELD(Real, COSTO);
TABLES_FIELD(Byte, FACTIBLE);
TABLES_FIELD(Byte, SELECCIONADA);
TABLES_FIELD(Byte, ACTIVA);
TABLES_FIELD(Byte, ESPECIE);
TABLES_FIELD(Byte, FASE);
TABLES_FIELD(Decimal, CONSUMO);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace FORMULAS_L3

// FOR_NUT2: 219 bytes.
namespace FOR_NUT2 {
// COMPLEJO is already the 20-byte STRING the current FOR_NUT keeps, while FORMULA and NUTRIENTE
// are SHORTs. After two 7-byte DECIMALs and two 50-byte STRINGs, ten REALs run from 138 to 218,
// and IMPRIMIR is the last byte.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", STRING, 0, 20},
    {"FORMULA", SHORT, 20},
    {"NUTRIENTE", SHORT, 22},
    {"MINIMO", DECIMAL, 24, 7, 4},
    {"MAXIMO", DECIMAL, 31, 7, 4},
    {"RELMINIMO", STRING, 38, 50},
    {"RELMAXIMO", STRING, 88, 50},
    {"SOLUCION", REAL, 138},
    {"ILIMITADO", REAL, 146},
    {"AHORROMAX", REAL, 154},
    {"PESOSMAX", REAL, 162},
    {"LIMFLEX", REAL, 170},
    {"AHORROFLEX", REAL, 178},
    {"PESOSFLEX", REAL, 186},
    {"LIMLIN", REAL, 194},
    {"AHORROLIN", REAL, 202},
    {"PESOSLIN", REAL, 210},
    {"IMPRIMIR", BYTE, 218},
};
// KNUTRIENTE holds the same three fields as KFORMULA with NUTRIENTE first, so both are unique on
// the same triple.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "FORMULA"}},
};
// No memo: the memo name is empty and its number 0.
inline constexpr TableDef kTable{"FOR_NUT2", "IN", 219, kFields, kKeys, {}, 0, "FOR_NUT.TPS"};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, COMPLEJO);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(String, RELMINIMO);
TABLES_FIELD(String, RELMAXIMO);
TABLES_FIELD(Real, SOLUCION);
TABLES_FIELD(Real, ILIMITADO);
TABLES_FIELD(Real, AHORROMAX);
TABLES_FIELD(Real, PESOSMAX);
TABLES_FIELD(Real, LIMFLEX);
TABLES_FIELD(Real, AHORROFLEX);
TABLES_FIELD(Real, PESOSFLEX);
TABLES_FIELD(Real, LIMLIN);
TABLES_FIELD(Real, AHORROLIN);
TABLES_FIELD(Real, PESOSLIN);
TABLES_FIELD(Byte, IMPRIMIR);
TABLES_KEY(KFORMULA);
TABLES_KEY(KNUTRIENTE);
}  // namespace FOR_NUT2

// FOR_ING2: 159 bytes.
namespace FOR_ING2 {
// Here COMPLEJO is still a SHORT. The two DECIMAL limits of 4 bytes sit at 15 and 19, then
// seventeen REALs from 23 to 151 end the record at 159.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"FORMULA", SHORT, 2},
    {"INGREDIENTE", SHORT, 4},
    {"PRECIO", REAL, 6},
    {"ACTIVO", BYTE, 14},
    {"MINIMO", DECIMAL, 15, 4, 4},
    {"MAXIMO", DECIMAL, 19, 4, 4},
    {"REDONDEO", REAL, 23},
    {"SOLUCION", REAL, 31},
    {"SOLKILOS", REAL, 39},
    {"SINREDONDEOS", REAL, 47},
    {"ILIMITADO", REAL, 55},
    {"LIMFLEX", REAL, 63},
    {"LIMLIN", REAL, 71},
    {"AHORROMAX", REAL, 79},
    {"AHORROFLEX", REAL, 87},
    {"AHORROLIN", REAL, 95},
    {"PESOSLIN", REAL, 103},
    {"PESOSFLEX", REAL, 111},
    {"PESOSMAX", REAL, 119},
    {"MIN_SENS", REAL, 127},
    {"INCLUSIONMIN", REAL, 135},
    {"MAX_SENS", REAL, 143},
    {"INCLUSIONMAX", REAL, 151},
};
// KSOLUCION is unique on complex, formula and ingredient, with SOLUCION, written as -SOLUCION,
// between formula and ingredient.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "INGREDIENTE"}},
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "FORMULA"}},
    {"KSOLUCION", UNIQUE, {"COMPLEJO", "FORMULA", "-SOLUCION", "INGREDIENTE"}},
};
inline constexpr TableDef kTable{"FOR_ING2", "IN", 159, kFields, kKeys, {}, 0, "FOR_ING.TPS"};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Real, PRECIO);
TABLES_FIELD(Byte, ACTIVO);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(Real, REDONDEO);
TABLES_FIELD(Real, SOLUCION);
TABLES_FIELD(Real, SOLKILOS);
TABLES_FIELD(Real, SINREDONDEOS);
TABLES_FIELD(Real, ILIMITADO);
TABLES_FIELD(Real, LIMFLEX);
TABLES_FIELD(Real, LIMLIN);
TABLES_FIELD(Real, AHORROMAX);
TABLES_FIELD(Real, AHORROFLEX);
TABLES_FIELD(Real, AHORROLIN);
TABLES_FIELD(Real, PESOSLIN);
TABLES_FIELD(Real, PESOSFLEX);
TABLES_FIELD(Real, PESOSMAX);
TABLES_FIELD(Real, MIN_SENS);
TABLES_FIELD(Real, INCLUSIONMIN);
TABLES_FIELD(Real, MAX_SENS);
TABLES_FIELD(Real, INCLUSIONMAX);
TABLES_KEY(KFORMULA);
TABLES_KEY(KINGREDIENTE);
TABLES_KEY(KSOLUCION);
}  // namespace FOR_ING2

// INGREDIENTES2: 53 bytes.
namespace INGREDIENTES2 {
// CODIGO comes before COMPLEJO in the record, though both keys lead with COMPLEJO. The 1-byte
// UNIDAD string and DECIMALs of 4, 3, 6 and 7 bytes bring the total to 53.
inline constexpr FieldDef kFields[] = {
    {"CODIGO", SHORT, 0},
    {"COMPLEJO", SHORT, 2},
    {"NOMBRE", STRING, 4, 25},
    {"REDONDEO", DECIMAL, 29, 4, 3},
    {"UNIDAD", STRING, 33, 1},
    {"TIPO", BYTE, 34},
    {"SENSIBILIDAD", DECIMAL, 35, 3, 3},
    {"DISPONIBLE", BYTE, 38},
    {"LIMITADO", BYTE, 39},
    {"DISPONIBILIDAD", DECIMAL, 40, 6, 2},
    {"PRECIO", DECIMAL, 46, 7, 4},
};
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"COMPLEJO", "CODIGO"}},
    {"KNOMBRE", UNIQUE, {"COMPLEJO", "NOMBRE"}},
};
// Prefix IN2 with memo ESPECIFICACIONES, read from INGREDIE.TPS.
inline constexpr TableDef kTable{"INGREDIENTES2", "IN2", 53, kFields, kKeys,
                                 "ESPECIFICACIONES", 1000, "INGREDIE.TPS"};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Decimal, REDONDEO);
TABLES_FIELD(String, UNIDAD);
TABLES_FIELD(Byte, TIPO);
TABLES_FIELD(Decimal, SENSIBILIDAD);
TABLES_FIELD(Byte, DISPONIBLE);
TABLES_FIELD(Byte, LIMITADO);
TABLES_FIELD(Decimal, DISPONIBILIDAD);
TABLES_FIELD(Decimal, PRECIO);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace INGREDIENTES2

// ING_NUT2: 65 bytes.
namespace ING_NUT2 {
// Three SHORTs and a REAL fill 14 bytes, AUTOMATICO takes 1, and the 50-byte FORMULA string ends
// the record at 65.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"INGREDIENTE", SHORT, 2},
    {"NUTRIENTE", SHORT, 4},
    {"VALOR", REAL, 6},
    {"AUTOMATICO", BYTE, 14},
    {"FORMULA", STRING, 15, 50},
};
inline constexpr KeyDef kKeys[] = {
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "INGREDIENTE"}},
};
// Prefix IN3, distinct from the IN of the FORMULAS, FOR_NUT2 and FOR_ING2 layouts and the IN2 of
// INGREDIENTES2.
inline constexpr TableDef kTable{"ING_NUT2", "IN3", 65, kFields, kKeys, {}, 0, "ING_NUT.TPS"};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Real, VALOR);
TABLES_FIELD(Byte, AUTOMATICO);
TABLES_FIELD(String, FORMULA);
TABLES_KEY(KINGREDIENTE);
TABLES_KEY(KNUTRIENTE);
}  // namespace ING_NUT2

}  // namespace tables::old
// clang-format on
