/*
 * Declares each table's record once as constant data and derives typed field constants and key
 * numbers from it. A static_assert on schema::wellFormed follows every kTable, so a gap, an
 * overlap, a wrong total or a bad key stops the build. In each namespace the order is fixed:
 * kFields, then kKeys, then kTable built on both, then TABLES_RECORD, then the TABLES_FIELD and
 * TABLES_KEY lines. Those lines name kFields and kKeys, so they must come after them. Field and
 * key names repeat across tables without clashing because each table has its own namespace.
 */
#pragma once
// The 22 tables of the system, each once: its fields with type, offset and width, its keys in
// declaration order (the order the access objects register them), its memo. The formulation
// program writes these same layouts, so order, widths and keys are a stored format.
// Per table, a namespace named by the field prefix holds the typed field constants (FOR::NOMBRE)
// and the key numbers (FOR::KCODIGO, the index into Layout::keys).
#include "tables/schema.h"

// One field a line, as the layouts are read and checked.
// clang-format off

namespace tables {

// COMPLEJOS: 109 bytes.
namespace COM {
// Each offset continues from the field before it: CODIGO takes bytes 0-1, so NOMBRE starts at 2,
// and BLOQUE at 108 plus 1 byte closes the record at the declared 109.
inline constexpr FieldDef kFields[] = {
    {"CODIGO", SHORT, 0},
    {"NOMBRE", STRING, 2, 25},
    {"EMPRESA", STRING, 27, 25},
    {"LOCALIDAD", STRING, 52, 25},
    {"PRODUCCION", LONG, 77},
    {"RESPONSABLE", STRING, 81, 25},
    {"BATCH", SHORT, 106},
    {"BLOQUE", BYTE, 108},
};
// The position in this list is the key number: TABLES_KEY below gives KCODIGO 0, KNOMBRE 1 and
// KEMPRESA 2, so inserting a key renumbers every key after it.
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"CODIGO"}},
    {"KNOMBRE", UNIQUE, {"NOMBRE", "EMPRESA"}},
    {"KEMPRESA", DUP, {"EMPRESA", "NOMBRE"}},
};
// No file is named, so toLayout stores this table as COMPLEJO.TPS, the label cut to 8 characters.
// The memo COMENTARIOS needs its nonzero width 1000, or wellFormed fails.
inline constexpr TableDef kTable{"COMPLEJOS", "COM", 109, kFields, kKeys, "COMENTARIOS", 1000};
// Moving NOMBRE to offset 3 would leave a gap after CODIGO; offset != next then makes wellFormed
// false, and the build stops here.
static_assert(schema::wellFormed(kTable));
// Record and ConstRecord take &kFields as a template argument, so each table gets its own distinct
// record types.
TABLES_RECORD();

// The kind must match the declared type: CODIGO is SHORT, so TABLES_FIELD(Long, CODIGO) throws
// "not a LONG" inside consteval field(), and the constant does not compile.
TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(String, EMPRESA);
TABLES_FIELD(String, LOCALIDAD);
TABLES_FIELD(Long, PRODUCCION);
TABLES_FIELD(String, RESPONSABLE);
TABLES_FIELD(Short, BATCH);
TABLES_FIELD(Byte, BLOQUE);
// key() is consteval and throws "no such key" for a name absent from kKeys, so a misspelt key name
// does not compile.
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
TABLES_KEY(KEMPRESA);
}  // namespace COM

// EMPRESAS: 25 bytes.
namespace EMP {
// A single STRING field is the whole record here, so its width of 25 must equal recordSize.
inline constexpr FieldDef kFields[] = {
    {"NOMBRE", STRING, 0, 25},
};
inline constexpr KeyDef kKeys[] = {
    {"KNOMBRE", UNIQUE, {"NOMBRE"}},
};
// EMPRESAS is exactly 8 characters long, so the derived file name is EMPRESAS.TPS with nothing
// cut.
inline constexpr TableDef kTable{"EMPRESAS", "EMP", 25, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, NOMBRE);
TABLES_KEY(KNOMBRE);
}  // namespace EMP

// PARAMETROS: 13 bytes.
namespace PAR {
// CODIGO takes byte 0 and the SHORT ULTCOMPLEJO takes bytes 1-2. The ten BYTE flags that follow
// sit at 3 through 12, which ends the record at 13.
inline constexpr FieldDef kFields[] = {
    {"CODIGO", BYTE, 0},
    {"ULTCOMPLEJO", SHORT, 1},
    {"RECHAZADOS", BYTE, 3},
    {"PRECIOSSOMBRA", BYTE, 4},
    {"PRECIOS", BYTE, 5},
    {"KILOS", BYTE, 6},
    {"PORCENTAJES", BYTE, 7},
    {"LIMITES", BYTE, 8},
    {"ANALISISLIMITES", BYTE, 9},
    {"NUTRIENTES", BYTE, 10},
    {"LIMITESN", BYTE, 11},
    {"ANALISISNUTRIENTES", BYTE, 12},
};
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"CODIGO"}},
};
// PARAMETROS cuts to PARAMETR.TPS. With no memo argument, memo stays empty and memoWidth stays 0;
// wellFormed requires both to be set or both to be absent.
inline constexpr TableDef kTable{"PARAMETROS", "PAR", 13, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Byte, CODIGO);
TABLES_FIELD(Short, ULTCOMPLEJO);
TABLES_FIELD(Byte, RECHAZADOS);
TABLES_FIELD(Byte, PRECIOSSOMBRA);
TABLES_FIELD(Byte, PRECIOS);
TABLES_FIELD(Byte, KILOS);
TABLES_FIELD(Byte, PORCENTAJES);
TABLES_FIELD(Byte, LIMITES);
TABLES_FIELD(Byte, ANALISISLIMITES);
TABLES_FIELD(Byte, NUTRIENTES);
TABLES_FIELD(Byte, LIMITESN);
TABLES_FIELD(Byte, ANALISISNUTRIENTES);
TABLES_KEY(KCODIGO);
}  // namespace PAR

// INGREDIENTES: 56 bytes.
namespace ING {
// DECIMAL entries give width and then places, and fieldWellFormed allows 2*width-1 digits.
// REDONDEO (4, 3) has 7 digits, 3 of them places; PRECIO (7, 4) has 13 digits, 4 of them places.
// Both stay under the width limit of 9.
inline constexpr FieldDef kFields[] = {
    {"CODIGO", SHORT, 0},
    {"COMPLEJO", SHORT, 2},
    {"NOMBRE", STRING, 4, 25},
    {"REDONDEO", DECIMAL, 29, 4, 3},
    {"UNIDAD", STRING, 33, 1},
    {"MATSECA", DECIMAL, 34, 3, 2},
    {"TIPO", BYTE, 37},
    {"SENSIBILIDAD", DECIMAL, 38, 3, 3},
    {"DISPONIBLE", BYTE, 41},
    {"LIMITADO", BYTE, 42},
    {"DISPONIBILIDAD", DECIMAL, 43, 6, 2},
    {"PRECIO", DECIMAL, 49, 7, 4},
};
// Both keys lead with COMPLEJO, so the uniqueness they declare applies to the pair, not to CODIGO
// or NOMBRE alone.
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"COMPLEJO", "CODIGO"}},
    {"KNOMBRE", UNIQUE, {"COMPLEJO", "NOMBRE"}},
};
// The memo ESPECIFICACIONES, 1000 wide, continues the TableDef onto a second line. The file is
// INGREDIE.TPS, the label cut to 8 characters.
inline constexpr TableDef kTable{"INGREDIENTES", "ING", 56, kFields, kKeys,
                                 "ESPECIFICACIONES", 1000};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(String, NOMBRE);
// field() builds this DecimalField from kFields as offset 29, width 4 and places 3.
TABLES_FIELD(Decimal, REDONDEO);
TABLES_FIELD(String, UNIDAD);
TABLES_FIELD(Decimal, MATSECA);
TABLES_FIELD(Byte, TIPO);
TABLES_FIELD(Decimal, SENSIBILIDAD);
TABLES_FIELD(Byte, DISPONIBLE);
TABLES_FIELD(Byte, LIMITADO);
TABLES_FIELD(Decimal, DISPONIBILIDAD);
TABLES_FIELD(Decimal, PRECIO);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace ING

// NUTRIENTES: 87 bytes.
namespace NUT {
// FORMULA is a 50-byte STRING covering bytes 36 to 85, which leaves RELACION as the last byte at
// 86.
inline constexpr FieldDef kFields[] = {
    {"CODIGO", SHORT, 0},
    {"NOMBRE", STRING, 2, 25},
    {"EXPRESADO", STRING, 27, 5},
    {"SENSIBILIDAD", DECIMAL, 32, 3, 3},
    {"CALCULADO", BYTE, 35},
    {"FORMULA", STRING, 36, 50},
    {"RELACION", BYTE, 86},
};
// KNOMBRE holds NOMBRE alone, unlike ING, where names are paired with COMPLEJO.
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"CODIGO"}},
    {"KNOMBRE", UNIQUE, {"NOMBRE"}},
};
inline constexpr TableDef kTable{"NUTRIENTES", "NUT", 87, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, CODIGO);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(String, EXPRESADO);
TABLES_FIELD(Decimal, SENSIBILIDAD);
TABLES_FIELD(Byte, CALCULADO);
TABLES_FIELD(String, FORMULA);
TABLES_FIELD(Byte, RELACION);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace NUT

// ING_NUT: 73 bytes.
namespace I_N {
// Each REAL takes 8 bytes: VALOR at 6 ends at 13, so VALOR2 starts at 14 and AUTOMATICO at 22.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"INGREDIENTE", SHORT, 2},
    {"NUTRIENTE", SHORT, 4},
    {"VALOR", REAL, 6},
    {"VALOR2", REAL, 14},
    {"AUTOMATICO", BYTE, 22},
    {"FORMULA", STRING, 23, 50},
};
// The two keys hold the same three fields in different orders. keyWellFormed rejects a field
// repeated within one key, not across keys.
inline constexpr KeyDef kKeys[] = {
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "INGREDIENTE"}},
};
// The namespace follows the prefix I_N, not the label. The file is ING_NUT.TPS, since the label is
// shorter than 8 characters.
inline constexpr TableDef kTable{"ING_NUT", "I_N", 73, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Real, VALOR);
TABLES_FIELD(Real, VALOR2);
TABLES_FIELD(Byte, AUTOMATICO);
TABLES_FIELD(String, FORMULA);
TABLES_KEY(KINGREDIENTE);
TABLES_KEY(KNUTRIENTE);
}  // namespace I_N

// PRECIOS: 15 bytes.
namespace PRE {
// PRECIO is a DECIMAL 7 bytes wide at offset 8, so 8 + 7 = 15 closes the record.
inline constexpr FieldDef kFields[] = {
    {"INGREDIENTE", SHORT, 0},
    {"COMPLEJO", SHORT, 2},
    {"FECHA", LONG, 4},
    {"PRECIO", DECIMAL, 8, 7, 4},
};
// This key is declared DUP, so COMPLEJO, INGREDIENTE and FECHA are not marked unique together. As
// the only key, KINGREDIENTE is number 0.
inline constexpr KeyDef kKeys[] = {
    {"KINGREDIENTE", DUP, {"COMPLEJO", "INGREDIENTE", "FECHA"}},
};
inline constexpr TableDef kTable{"PRECIOS", "PRE", 15, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(Decimal, PRECIO);
TABLES_KEY(KINGREDIENTE);
}  // namespace PRE

// FORMULAS: 72 bytes.
namespace FOR {
// BASE (3, 2) and CONSUMO (3, 3) close the record: 66 + 3 = 69, and 69 + 3 = 72.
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
    {"BASE", DECIMAL, 66, 3, 2},
    {"CONSUMO", DECIMAL, 69, 3, 3},
};
inline constexpr KeyDef kKeys[] = {
    {"KCODIGO", UNIQUE, {"COMPLEJO", "CODIGO"}},
    {"KNOMBRE", UNIQUE, {"COMPLEJO", "NOMBRE"}},
};
// FORMULAS is exactly 8 characters long, so the file is FORMULAS.TPS. The memo pair matches that
// of COMPLEJOS.
inline constexpr TableDef kTable{"FORMULAS", "FOR", 72, kFields, kKeys, "COMENTARIOS", 1000};
static_assert(schema::wellFormed(kTable));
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
TABLES_FIELD(Decimal, BASE);
TABLES_FIELD(Decimal, CONSUMO);
TABLES_KEY(KCODIGO);
TABLES_KEY(KNOMBRE);
}  // namespace FOR

// FOR_ING: 181 bytes.
namespace F_I {
// From PRECIO at 6 the record is mostly 8-byte REALs. MINIMO and MAXIMO are 4-byte DECIMALs at 15
// and 19, so REDONDEO starts at 23, and ORDENS (20 bytes at 161) ends the record at 181.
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
    {"ORDEN", SHORT, 159},
    {"ORDENS", STRING, 161, 20},
};
// In KSOLUCION, isDescending sees the '-' on "-ORDENS" and "-SOLUCION", and partField strips it to
// find ORDENS and SOLUCION. toLayout then records both components as descending.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "INGREDIENTE"}},
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "FORMULA"}},
    {"KSOLUCION", UNIQUE, {"COMPLEJO", "FORMULA", "-ORDENS", "-SOLUCION", "INGREDIENTE"}},
};
inline constexpr TableDef kTable{"FOR_ING", "F_I", 181, kFields, kKeys};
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
TABLES_FIELD(Short, ORDEN);
TABLES_FIELD(String, ORDENS);
TABLES_KEY(KFORMULA);
TABLES_KEY(KINGREDIENTE);
// KSOLUCION is the third entry of kKeys, so its number is 2.
TABLES_KEY(KSOLUCION);
}  // namespace F_I

// FOR_NUT: 269 bytes.
namespace F_N {
// COMPLEJO here is a 20-byte STRING, not the SHORT of F_I, so TABLES_FIELD(Short, COMPLEJO) would
// not compile in this namespace. RELMINIMO and RELMAXIMO are 75 wide.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", STRING, 0, 20},
    {"FORMULA", SHORT, 20},
    {"NUTRIENTE", SHORT, 22},
    {"MINIMO", DECIMAL, 24, 7, 4},
    {"MAXIMO", DECIMAL, 31, 7, 4},
    {"RELMINIMO", STRING, 38, 75},
    {"RELMAXIMO", STRING, 113, 75},
    {"SOLUCION", REAL, 188},
    {"ILIMITADO", REAL, 196},
    {"AHORROMAX", REAL, 204},
    {"PESOSMAX", REAL, 212},
    {"LIMFLEX", REAL, 220},
    {"AHORROFLEX", REAL, 228},
    {"PESOSFLEX", REAL, 236},
    {"LIMLIN", REAL, 244},
    {"AHORROLIN", REAL, 252},
    {"PESOSLIN", REAL, 260},
    {"IMPRIMIR", BYTE, 268},
};
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "FORMULA"}},
};
// The derived file name is FOR_NUT.TPS. IMPRIMIR at 268 plus 1 byte gives 269.
inline constexpr TableDef kTable{"FOR_NUT", "F_N", 269, kFields, kKeys};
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
}  // namespace F_N

// BORRADOR: 56 bytes.
namespace BOR {
// VERSION is a BYTE here but a one-character STRING in HISTORICO; the kind in each TABLES_FIELD
// must follow its own table's kFields.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"RACION", SHORT, 2},
    {"NOMBRE", STRING, 4, 35},
    {"VERSION", BYTE, 39},
    {"PRODUCCION", REAL, 40},
    {"COSTO", REAL, 48},
};
// KRACION is the only key. wellFormed rejects a table whose kKeys is empty.
inline constexpr KeyDef kKeys[] = {
    {"KRACION", UNIQUE, {"COMPLEJO", "RACION", "VERSION"}},
};
// BORRADOR is exactly 8 characters long, so the file is BORRADOR.TPS. The memo is COMENTARIOS,
// 1000 wide.
inline constexpr TableDef kTable{"BORRADOR", "BOR", 56, kFields, kKeys, "COMENTARIOS", 1000};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, RACION);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Byte, VERSION);
TABLES_FIELD(Real, PRODUCCION);
TABLES_FIELD(Real, COSTO);
TABLES_KEY(KRACION);
}  // namespace BOR

// BOR_ING: 152 bytes.
namespace B_I {
// MINIMO and MAXIMO are DECIMAL (4, 3) here but (4, 4) in F_I, so the same field name does not
// mean the same places in every table.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"RACION", SHORT, 2},
    {"VERSION", BYTE, 4},
    {"INGREDIENTE", SHORT, 5},
    {"PRECIO", REAL, 7},
    {"ACTIVO", BYTE, 15},
    {"MINIMO", DECIMAL, 16, 4, 3},
    {"MAXIMO", DECIMAL, 20, 4, 3},
    {"REDONDEO", REAL, 24},
    {"SOLUCION", REAL, 32},
    {"SINREDONDEOS", REAL, 40},
    {"ILIMITADO", REAL, 48},
    {"LIMFLEX", REAL, 56},
    {"LIMLIN", REAL, 64},
    {"AHORROMAX", REAL, 72},
    {"AHORROFLEX", REAL, 80},
    {"AHORROLIN", REAL, 88},
    {"PESOSMAX", REAL, 96},
    {"PESOSFLEX", REAL, 104},
    {"PESOSLIN", REAL, 112},
    {"MIN_SENS", REAL, 120},
    {"INCLUSIONMIN", REAL, 128},
    {"MAX_SENS", REAL, 136},
    {"INCLUSIONMAX", REAL, 144},
};
// KSOLUCION has five parts, one under kMaxKeyParts. partCount stops at the first empty slot, so
// the sixth slot must stay empty.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "RACION", "VERSION", "INGREDIENTE"}},
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "RACION", "VERSION"}},
    {"KSOLUCION", UNIQUE, {"COMPLEJO", "RACION", "VERSION", "-SOLUCION", "INGREDIENTE"}},
};
inline constexpr TableDef kTable{"BOR_ING", "B_I", 152, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, RACION);
TABLES_FIELD(Byte, VERSION);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Real, PRECIO);
TABLES_FIELD(Byte, ACTIVO);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(Real, REDONDEO);
TABLES_FIELD(Real, SOLUCION);
TABLES_FIELD(Real, SINREDONDEOS);
TABLES_FIELD(Real, ILIMITADO);
TABLES_FIELD(Real, LIMFLEX);
TABLES_FIELD(Real, LIMLIN);
TABLES_FIELD(Real, AHORROMAX);
TABLES_FIELD(Real, AHORROFLEX);
TABLES_FIELD(Real, AHORROLIN);
TABLES_FIELD(Real, PESOSMAX);
TABLES_FIELD(Real, PESOSFLEX);
TABLES_FIELD(Real, PESOSLIN);
TABLES_FIELD(Real, MIN_SENS);
TABLES_FIELD(Real, INCLUSIONMIN);
TABLES_FIELD(Real, MAX_SENS);
TABLES_FIELD(Real, INCLUSIONMAX);
TABLES_KEY(KFORMULA);
TABLES_KEY(KINGREDIENTE);
TABLES_KEY(KSOLUCION);
}  // namespace B_I

// BOR_NUT: 220 bytes.
namespace B_N {
// The fields follow F_N with VERSION inserted at 22, and RELMINIMO and RELMAXIMO are 50 wide
// instead of 75, which brings the total to 220.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", STRING, 0, 20},
    {"FORMULA", SHORT, 20},
    {"VERSION", BYTE, 22},
    {"NUTRIENTE", SHORT, 23},
    {"MINIMO", DECIMAL, 25, 7, 4},
    {"MAXIMO", DECIMAL, 32, 7, 4},
    {"RELMINIMO", STRING, 39, 50},
    {"RELMAXIMO", STRING, 89, 50},
    {"SOLUCION", REAL, 139},
    {"ILIMITADO", REAL, 147},
    {"AHORROMAX", REAL, 155},
    {"PESOSMAX", REAL, 163},
    {"LIMFLEX", REAL, 171},
    {"AHORROFLEX", REAL, 179},
    {"PESOSFLEX", REAL, 187},
    {"LIMLIN", REAL, 195},
    {"AHORROLIN", REAL, 203},
    {"PESOSLIN", REAL, 211},
    {"IMPRIMIR", BYTE, 219},
};
// KNUTRIENTE leads with NUTRIENTE and repeats KFORMULA's other three fields. keyWellFormed only
// checks that no field appears twice within a single key.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "VERSION", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "FORMULA", "VERSION"}},
};
inline constexpr TableDef kTable{"BOR_NUT", "B_N", 220, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, COMPLEJO);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Byte, VERSION);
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
}  // namespace B_N

// HISTORICO: 64 bytes.
namespace HIS {
// VERSION is a one-character STRING, so it binds through TABLES_FIELD(String, VERSION) as a
// StringField of width 1.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"RACION", SHORT, 2},
    {"NOMBRE", STRING, 4, 35},
    {"FECHA", LONG, 39},
    {"VERSION", STRING, 43, 1},
    {"PRODUCCION", REAL, 44},
    {"BATCH", SHORT, 52},
    {"COSTO", REAL, 54},
    {"ESPECIE", BYTE, 62},
    {"FASE", BYTE, 63},
};
// KFECHA reorders KRACION's four fields so that FECHA leads. Both keys are UNIQUE over the same
// four fields.
inline constexpr KeyDef kKeys[] = {
    {"KRACION", UNIQUE, {"COMPLEJO", "RACION", "FECHA", "VERSION"}},
    {"KFECHA", UNIQUE, {"FECHA", "COMPLEJO", "RACION", "VERSION"}},
};
// HISTORICO cuts to HISTORIC.TPS. The memo is COMENTARIOS, 1000 wide.
inline constexpr TableDef kTable{"HISTORICO", "HIS", 64, kFields, kKeys, "COMENTARIOS", 1000};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, RACION);
TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(String, VERSION);
TABLES_FIELD(Real, PRODUCCION);
TABLES_FIELD(Short, BATCH);
TABLES_FIELD(Real, COSTO);
TABLES_FIELD(Byte, ESPECIE);
TABLES_FIELD(Byte, FASE);
TABLES_KEY(KRACION);
TABLES_KEY(KFECHA);
}  // namespace HIS

// HIS_ING: 156 bytes.
namespace H_I {
// COMPLEJO, RACION, FECHA and VERSION take 2 + 2 + 4 + 1 bytes, so INGREDIENTE starts at 9.
// Sixteen REALs from offset 28 fill 128 bytes and end the record at 156.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"RACION", SHORT, 2},
    {"FECHA", LONG, 4},
    {"VERSION", STRING, 8, 1},
    {"INGREDIENTE", SHORT, 9},
    {"PRECIO", REAL, 11},
    {"ACTIVO", BYTE, 19},
    {"MINIMO", DECIMAL, 20, 4, 3},
    {"MAXIMO", DECIMAL, 24, 4, 3},
    {"REDONDEO", REAL, 28},
    {"SOLUCION", REAL, 36},
    {"SINREDONDEOS", REAL, 44},
    {"ILIMITADO", REAL, 52},
    {"LIMFLEX", REAL, 60},
    {"LIMLIN", REAL, 68},
    {"AHORROMAX", REAL, 76},
    {"AHORROFLEX", REAL, 84},
    {"AHORROLIN", REAL, 92},
    {"PESOSMAX", REAL, 100},
    {"PESOSFLEX", REAL, 108},
    {"PESOSLIN", REAL, 116},
    {"MIN_SENS", REAL, 124},
    {"INCLUSIONMIN", REAL, 132},
    {"MAX_SENS", REAL, 140},
    {"INCLUSIONMAX", REAL, 148},
};
// KSOLUCION lists six components, exactly kMaxKeyParts. A seventh would exceed the parts array and
// fail to compile.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "RACION", "FECHA", "VERSION", "INGREDIENTE"}},
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "RACION", "FECHA", "VERSION"}},
    {"KSOLUCION", UNIQUE, {"COMPLEJO", "RACION", "FECHA", "VERSION", "-SOLUCION", "INGREDIENTE"}},
};
inline constexpr TableDef kTable{"HIS_ING", "H_I", 156, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Short, RACION);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(String, VERSION);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Real, PRECIO);
TABLES_FIELD(Byte, ACTIVO);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(Real, REDONDEO);
TABLES_FIELD(Real, SOLUCION);
TABLES_FIELD(Real, SINREDONDEOS);
TABLES_FIELD(Real, ILIMITADO);
TABLES_FIELD(Real, LIMFLEX);
TABLES_FIELD(Real, LIMLIN);
TABLES_FIELD(Real, AHORROMAX);
TABLES_FIELD(Real, AHORROFLEX);
TABLES_FIELD(Real, AHORROLIN);
TABLES_FIELD(Real, PESOSMAX);
TABLES_FIELD(Real, PESOSFLEX);
TABLES_FIELD(Real, PESOSLIN);
TABLES_FIELD(Real, MIN_SENS);
TABLES_FIELD(Real, INCLUSIONMIN);
TABLES_FIELD(Real, MAX_SENS);
TABLES_FIELD(Real, INCLUSIONMAX);
TABLES_KEY(KFORMULA);
TABLES_KEY(KINGREDIENTE);
TABLES_KEY(KSOLUCION);
}  // namespace H_I

// HIS_NUT: 123 bytes.
namespace H_N {
// MINIMO and MAXIMO are DECIMAL (7, 4), within fieldWellFormed's limit of 9. Ten REALs from offset
// 43 end the record at 123.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", STRING, 0, 20},
    {"FORMULA", SHORT, 20},
    {"FECHA", LONG, 22},
    {"VERSION", STRING, 26, 1},
    {"NUTRIENTE", SHORT, 27},
    {"MINIMO", DECIMAL, 29, 7, 4},
    {"MAXIMO", DECIMAL, 36, 7, 4},
    {"SOLUCION", REAL, 43},
    {"ILIMITADO", REAL, 51},
    {"AHORROMAX", REAL, 59},
    {"PESOSMAX", REAL, 67},
    {"LIMFLEX", REAL, 75},
    {"AHORROFLEX", REAL, 83},
    {"PESOSFLEX", REAL, 91},
    {"LIMLIN", REAL, 99},
    {"AHORROLIN", REAL, 107},
    {"PESOSLIN", REAL, 115},
};
// toLayout turns each component name into its index in kFields. KNUTRIENTE's first component,
// NUTRIENTE, becomes index 4.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "FORMULA", "FECHA", "VERSION", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "FORMULA", "FECHA", "VERSION"}},
};
inline constexpr TableDef kTable{"HIS_NUT", "H_N", 123, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, COMPLEJO);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Long, FECHA);
TABLES_FIELD(String, VERSION);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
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
TABLES_KEY(KFORMULA);
TABLES_KEY(KNUTRIENTE);
}  // namespace H_N

// EST_ING: 33 bytes.
namespace E_I {
// ESTANDAR is a 10-byte STRING at 2, so FORMULA sits at 12. REDONDEO, the only REAL, covers bytes
// 25 to 32, for a 33-byte record.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"ESTANDAR", STRING, 2, 10},
    {"FORMULA", SHORT, 12},
    {"INGREDIENTE", SHORT, 14},
    {"ACTIVO", BYTE, 16},
    {"MINIMO", DECIMAL, 17, 4, 3},
    {"MAXIMO", DECIMAL, 21, 4, 3},
    {"REDONDEO", REAL, 25},
};
// KINGREDIENTE moves INGREDIENTE to second place; toLayout maps that component to field index 3.
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "ESTANDAR", "FORMULA", "INGREDIENTE"}},
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE", "ESTANDAR", "FORMULA"}},
};
inline constexpr TableDef kTable{"EST_ING", "E_I", 33, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(String, ESTANDAR);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Short, INGREDIENTE);
TABLES_FIELD(Byte, ACTIVO);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(Real, REDONDEO);
TABLES_KEY(KFORMULA);
TABLES_KEY(KINGREDIENTE);
}  // namespace E_I

// EST_NUT: 147 bytes.
namespace E_N {
// MINIMO and MAXIMO are DECIMAL (6, 4): 11 digits, 4 of them places, which is within 2*6-1.
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", STRING, 0, 20},
    {"ESTANDAR", STRING, 20, 10},
    {"FORMULA", SHORT, 30},
    {"NUTRIENTE", SHORT, 32},
    {"MINIMO", DECIMAL, 34, 6, 4},
    {"MAXIMO", DECIMAL, 40, 6, 4},
    {"RELMINIMO", STRING, 46, 50},
    {"RELMAXIMO", STRING, 96, 50},
    {"IMPRIMIR", BYTE, 146},
};
inline constexpr KeyDef kKeys[] = {
    {"KFORMULA", UNIQUE, {"COMPLEJO", "ESTANDAR", "FORMULA", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "COMPLEJO", "ESTANDAR", "FORMULA"}},
};
// The derived file name is EST_NUT.TPS. IMPRIMIR at 146 plus 1 byte gives 147.
inline constexpr TableDef kTable{"EST_NUT", "E_N", 147, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, COMPLEJO);
TABLES_FIELD(String, ESTANDAR);
TABLES_FIELD(Short, FORMULA);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(String, RELMINIMO);
TABLES_FIELD(String, RELMAXIMO);
TABLES_FIELD(Byte, IMPRIMIR);
TABLES_KEY(KFORMULA);
TABLES_KEY(KNUTRIENTE);
}  // namespace E_N

// TABLASN: 35 bytes.
namespace TAN {
// One 35-byte STRING is the whole record and the only key component.
inline constexpr FieldDef kFields[] = {
    {"NOMBRE", STRING, 0, 35},
};
inline constexpr KeyDef kKeys[] = {
    {"KNOMBRE", UNIQUE, {"NOMBRE"}},
};
inline constexpr TableDef kTable{"TABLASN", "TAN", 35, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, NOMBRE);
TABLES_KEY(KNOMBRE);
}  // namespace TAN

// TABLASN2: 151 bytes.
namespace TAN2 {
// NOMBRE keeps TAN's width of 35. NUTRIENTE follows at 35, and the two 50-byte strings end the
// record at 151.
inline constexpr FieldDef kFields[] = {
    {"NOMBRE", STRING, 0, 35},
    {"NUTRIENTE", SHORT, 35},
    {"MINIMO", DECIMAL, 37, 7, 4},
    {"MAXIMO", DECIMAL, 44, 7, 4},
    {"RELMINIMO", STRING, 51, 50},
    {"RELMAXIMO", STRING, 101, 50},
};
inline constexpr KeyDef kKeys[] = {
    {"KNOMBRE", UNIQUE, {"NOMBRE", "NUTRIENTE"}},
    {"KNUTRIENTE", UNIQUE, {"NUTRIENTE", "NOMBRE"}},
};
// The prefix TAN2 has four characters; wellFormed only requires it to be non-empty. TABLASN2 is
// exactly 8 characters long, so the file is TABLASN2.TPS.
inline constexpr TableDef kTable{"TABLASN2", "TAN2", 151, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(String, NOMBRE);
TABLES_FIELD(Short, NUTRIENTE);
TABLES_FIELD(Decimal, MINIMO);
TABLES_FIELD(Decimal, MAXIMO);
TABLES_FIELD(String, RELMINIMO);
TABLES_FIELD(String, RELMAXIMO);
TABLES_KEY(KNOMBRE);
TABLES_KEY(KNUTRIENTE);
}  // namespace TAN2

// TAGING: 6 bytes.
namespace TAG1 {
// INGREDIENTE is a 4-byte LONG here, so the record is 2 + 4 = 6 bytes, and it binds through
// TABLES_FIELD(Long, INGREDIENTE).
inline constexpr FieldDef kFields[] = {
    {"COMPLEJO", SHORT, 0},
    {"INGREDIENTE", LONG, 2},
};
inline constexpr KeyDef kKeys[] = {
    {"KINGREDIENTE", UNIQUE, {"COMPLEJO", "INGREDIENTE"}},
};
// The namespace follows the prefix TAG1, not the label TAGING. The file is TAGING.TPS.
inline constexpr TableDef kTable{"TAGING", "TAG1", 6, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, COMPLEJO);
TABLES_FIELD(Long, INGREDIENTE);
TABLES_KEY(KINGREDIENTE);
}  // namespace TAG1

// OUTPUT: 341 bytes.
namespace OUT {
// Four SHORTs cover 0-7, and five STRINGs of 35, 35, 35, 60 and 60 cover 8-232. Three LONGs cover
// 233-244 and twelve REALs cover 245-340, for 341 bytes in all.
inline constexpr FieldDef kFields[] = {
    {"SHORT1", SHORT, 0},
    {"SHORT2", SHORT, 2},
    {"SHORT3", SHORT, 4},
    {"SHORT4", SHORT, 6},
    {"STRING1", STRING, 8, 35},
    {"STRING2", STRING, 43, 35},
    {"STRING3", STRING, 78, 35},
    {"STRING4", STRING, 113, 60},
    {"STRING5", STRING, 173, 60},
    {"LONG1", LONG, 233},
    {"LONG2", LONG, 237},
    {"LONG3", LONG, 241},
    {"REAL1", REAL, 245},
    {"REAL2", REAL, 253},
    {"REAL3", REAL, 261},
    {"REAL4", REAL, 269},
    {"REAL5", REAL, 277},
    {"REAL6", REAL, 285},
    {"REAL7", REAL, 293},
    {"REAL8", REAL, 301},
    {"REAL9", REAL, 309},
    {"REAL10", REAL, 317},
    {"REAL11", REAL, 325},
    {"REAL12", REAL, 333},
};
// Key names need only start with 'K', so K1 and K2 pass keyWellFormed. Both are DUP, and K2 leads
// with LONG1, then SHORT1.
inline constexpr KeyDef kKeys[] = {
    {"K1", DUP, {"SHORT1", "SHORT2", "SHORT3"}},
    {"K2", DUP, {"LONG1", "SHORT1"}},
};
inline constexpr TableDef kTable{"OUTPUT", "OUT", 341, kFields, kKeys};
static_assert(schema::wellFormed(kTable));
TABLES_RECORD();

TABLES_FIELD(Short, SHORT1);
TABLES_FIELD(Short, SHORT2);
TABLES_FIELD(Short, SHORT3);
TABLES_FIELD(Short, SHORT4);
TABLES_FIELD(String, STRING1);
TABLES_FIELD(String, STRING2);
TABLES_FIELD(String, STRING3);
TABLES_FIELD(String, STRING4);
TABLES_FIELD(String, STRING5);
TABLES_FIELD(Long, LONG1);
TABLES_FIELD(Long, LONG2);
TABLES_FIELD(Long, LONG3);
TABLES_FIELD(Real, REAL1);
TABLES_FIELD(Real, REAL2);
TABLES_FIELD(Real, REAL3);
TABLES_FIELD(Real, REAL4);
TABLES_FIELD(Real, REAL5);
TABLES_FIELD(Real, REAL6);
TABLES_FIELD(Real, REAL7);
TABLES_FIELD(Real, REAL8);
TABLES_FIELD(Real, REAL9);
TABLES_FIELD(Real, REAL10);
TABLES_FIELD(Real, REAL11);
TABLES_FIELD(Real, REAL12);
// K1 is key number 0 and K2 is number 1, following their order in kKeys.
TABLES_KEY(K1);
TABLES_KEY(K2);
}  // namespace OUT

}  // namespace tables
// clang-format on
