/*
 * Builds the per-table rules and the relation lists that the table objects read. kRules is an
 * array indexed by TableId and filled once during static initialisation: every entry gets its own
 * id, and some tables also get a prime function for new-record defaults, a field check or a memo
 * name. rulesOf indexes that array directly, relationRows hands out the whole relation list, and
 * parentsOf searches kParents for one child. Each prime function is wrapped by primeAs, which
 * turns the raw record bytes into a record typed by the layout of the table it is registered
 * under.
 */
#include "tables/table_rules.h"

#include <array>
#include <string>

#include "platform/classlib/levels.h"
#include "platform/text/number.h"
#include "tables/table_fields.h"

namespace tables {

namespace {

using classlib::kLevelNotify;
using classlib::kRuleCascade;
using classlib::kRuleRestrict;
using T = TableId;

// The table's record buffer, tagged with the layout of the table the rule is registered for.
template <TableId Id, void (*Prime)(files::RecordOf<LayoutOf<Id>::fields>)>
void primeAs(files::RecordBytes& bytes) {
  // Prime's parameter type is fixed by Id's layout, so a prime function written for a record of
  // another layout does not match and the registration fails to compile; the cast to the typed
  // record happens only here.
  Prime(files::RecordOf<LayoutOf<Id>::fields>(bytes));
}

void primeForNut(F_N::Record r) {
  F_N::IMPRIMIR.set(r, 1);
}
void primeForIng(F_I::Record r) {
  F_I::ACTIVO.set(r, 1);
}
void primeFormulas(FOR::Record r) {
  FOR::FACTIBLE.set(r, 0);
  FOR::SELECCIONADA.set(r, 0);
  FOR::ACTIVA.set(r, 1);
  FOR::ESPECIE.set(r, 1);
  FOR::FASE.set(r, 1);
}
void primeBorIng(B_I::Record r) {
  B_I::ACTIVO.set(r, 1);
}
void primeNutrientes(NUT::Record r) {
  // The text is stored exactly as written, trailing spaces included.
  NUT::EXPRESADO.set(r, "%    ");
  (void)NUT::SENSIBILIDAD.set(r, 1.0);
}
void primeHisIng(H_I::Record r) {
  H_I::ACTIVO.set(r, 1);
}
void primeEstIng(E_I::Record r) {
  E_I::ACTIVO.set(r, 1);
}
void primeComplejos(COM::Record r) {
  COM::BATCH.set(r, 1000);
}
// A new ingredient gets UNIDAD "T", MATSECA 100.0, TIPO 1, SENSIBILIDAD 1.0, DISPONIBLE 1 and
// LIMITADO 0; the results of the two floating-point setters are cast away with (void).
void primeIngredientes(ING::Record r) {
  ING::UNIDAD.set(r, "T");
  (void)ING::MATSECA.set(r, 100.0);
  ING::TIPO.set(r, 1);
  (void)ING::SENSIBILIDAD.set(r, 1.0);
  ING::DISPONIBLE.set(r, 1);
  ING::LIMITADO.set(r, 0);
}

// The access object's buffer: the rules are registered for one table each.
template <TableId Id>
files::RecordOf<LayoutOf<Id>::fields> recordOf(classlib::FileManager& a) {
  // Views the access object's current buffer through table Id's layout; the caller picks Id, and
  // nothing here compares it with the object's table.
  return files::RecordOf<LayoutOf<Id>::fields>(a.buffer());
}

// Only field 1 is checked, and every other field returns the base result unchanged. The field name
// is set before testing so that any message names NUT:CODIGO. A CODIGO below 1 raises the result
// to kLevelNotify. Any nonzero result, including one already set by the base, is turned into a
// message when handleErrors is set, and the message's result replaces it. For example, CODIGO 0
// with handleErrors false returns kLevelNotify.
int checkNutrientes(classlib::FileManager& a, int field, bool handleErrors, int r) {
  if (field != 1) return r;
  a.errors().setField("NUT:CODIGO");
  if (NUT::CODIGO.get(recordOf<T::NUTRIENTES>(a)) < 1) r = kLevelNotify;
  if (r != 0 && handleErrors) r = a.errors().throwMessage(classlib::msg::kValueOutOfRange, "1");
  return r;
}

int checkIngredientes(classlib::FileManager& a, int field, bool handleErrors, int r) {
  if (field != 7) return r;
  a.errors().setField("ING:TIPO");
  // Wrapping the number as "]n[" makes only whole entries match. TIPO 3 gives "]3[", which is
  // found. TIPO 12 gives "]12[", which is not found, although a bare "12" would match inside
  // "123456". TIPO -1 gives "]-1[", which is also rejected.
  const std::string probe =
      "]" + text::numberText(int{ING::TIPO.get(recordOf<T::INGREDIENTES>(a))}) + "[";
  if (std::string_view("]1[]2[]3[]4[]5[]6[").find(probe) == std::string_view::npos) {
    r = kLevelNotify;
  }
  // As in checkNutrientes, a nonzero base result also reaches this message, and the value that
  // throwMessage returns becomes the check's result.
  if (r != 0 && handleErrors) {
    r = a.errors().throwMessage(classlib::msg::kValueNotInList, "'1','2','3','4','5','6'");
  }
  return r;
}

// Built once, before first use by rulesOf. Each entry's id equals its index, so rulesOf(id).id ==
// id. Tables that are not named below keep nullptr for prime, check and memoName.
const std::array<TableRules, kTableCount> kRules = [] {
  std::array<TableRules, kTableCount> rules{};
  for (int i = 0; i < kTableCount; ++i) rules[static_cast<std::size_t>(i)].id = TableId{i};
  // Indexing by the TableId's value relies on every id lying in 0..kTableCount-1, as the loop
  // above assigns them.
  auto at = [&](TableId id) -> TableRules& { return rules[static_cast<std::size_t>(id)]; };
  at(T::FOR_NUT).prime = primeAs<T::FOR_NUT, primeForNut>;
  at(T::FOR_ING).prime = primeAs<T::FOR_ING, primeForIng>;
  at(T::FORMULAS).prime = primeAs<T::FORMULAS, primeFormulas>;
  at(T::BOR_ING).prime = primeAs<T::BOR_ING, primeBorIng>;
  at(T::NUTRIENTES).prime = primeAs<T::NUTRIENTES, primeNutrientes>;
  at(T::HIS_ING).prime = primeAs<T::HIS_ING, primeHisIng>;
  at(T::EST_ING).prime = primeAs<T::EST_ING, primeEstIng>;
  at(T::COMPLEJOS).prime = primeAs<T::COMPLEJOS, primeComplejos>;
  at(T::INGREDIENTES).prime = primeAs<T::INGREDIENTES, primeIngredientes>;
  at(T::NUTRIENTES).check = checkNutrientes;
  at(T::INGREDIENTES).check = checkIngredientes;
  // Five tables bind a memo field name. Ingredientes binds ESPECIFICACIONES and the other four
  // bind their own COMENTARIOS field.
  at(T::FORMULAS).memoName = "FOR:COMENTARIOS";
  at(T::BORRADOR).memoName = "BOR:COMENTARIOS";
  at(T::HISTORICO).memoName = "HIS:COMENTARIOS";
  at(T::COMPLEJOS).memoName = "COM:COMENTARIOS";
  at(T::INGREDIENTES).memoName = "ING:ESPECIFICACIONES";
  return rules;
}();

// Each row pairs parent and child fields position by position. For example, BORRADOR to BOR_NUT
// links COMPLEJO, RACION to B_N::FORMULA, and VERSION. Every row cascades both updates and
// deletes, except EMPRESAS to COMPLEJOS, whose delete rule is restrict.
const std::vector<RelationRow> kRelations = {
    relation<T::TABLASN, T::TABLASN2>(TAN2::KNOMBRE, kRuleCascade, kRuleCascade,
                                      {{TAN::NOMBRE, TAN2::NOMBRE}}),
    relation<T::FORMULAS, T::FOR_NUT>(
        F_N::KFORMULA, kRuleCascade, kRuleCascade,
        {{FOR::COMPLEJO, F_N::COMPLEJO}, {FOR::CODIGO, F_N::FORMULA}}),
    relation<T::FORMULAS, T::FOR_ING>(
        F_I::KFORMULA, kRuleCascade, kRuleCascade,
        {{FOR::COMPLEJO, F_I::COMPLEJO}, {FOR::CODIGO, F_I::FORMULA}}),
    relation<T::NUTRIENTES, T::TABLASN2>(TAN2::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                         {{NUT::CODIGO, TAN2::NUTRIENTE}}),
    relation<T::NUTRIENTES, T::BOR_NUT>(B_N::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                        {{NUT::CODIGO, B_N::NUTRIENTE}}),
    relation<T::NUTRIENTES, T::EST_NUT>(E_N::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                        {{NUT::CODIGO, E_N::NUTRIENTE}}),
    relation<T::NUTRIENTES, T::HIS_NUT>(H_N::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                        {{NUT::CODIGO, H_N::NUTRIENTE}}),
    relation<T::NUTRIENTES, T::FOR_NUT>(F_N::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                        {{NUT::CODIGO, F_N::NUTRIENTE}}),
    relation<T::NUTRIENTES, T::ING_NUT>(I_N::KNUTRIENTE, kRuleCascade, kRuleCascade,
                                        {{NUT::CODIGO, I_N::NUTRIENTE}}),
    relation<T::BORRADOR, T::BOR_NUT>(B_N::KFORMULA, kRuleCascade, kRuleCascade,
                                      {{BOR::COMPLEJO, B_N::COMPLEJO},
                                       {BOR::RACION, B_N::FORMULA},
                                       {BOR::VERSION, B_N::VERSION}}),
    relation<T::BORRADOR, T::BOR_ING>(
        B_I::KFORMULA, kRuleCascade, kRuleCascade,
        {{BOR::COMPLEJO, B_I::COMPLEJO}, {BOR::RACION, B_I::RACION}, {BOR::VERSION, B_I::VERSION}}),
    relation<T::EMPRESAS, T::COMPLEJOS>(COM::KEMPRESA, kRuleCascade, kRuleRestrict,
                                        {{EMP::NOMBRE, COM::EMPRESA}}),
    relation<T::HISTORICO, T::HIS_NUT>(H_N::KFORMULA, kRuleCascade, kRuleCascade,
                                       {{HIS::COMPLEJO, H_N::COMPLEJO},
                                        {HIS::RACION, H_N::FORMULA},
                                        {HIS::FECHA, H_N::FECHA},
                                        {HIS::VERSION, H_N::VERSION}}),
    relation<T::HISTORICO, T::HIS_ING>(H_I::KFORMULA, kRuleCascade, kRuleCascade,
                                       {{HIS::COMPLEJO, H_I::COMPLEJO},
                                        {HIS::RACION, H_I::RACION},
                                        {HIS::FECHA, H_I::FECHA},
                                        {HIS::VERSION, H_I::VERSION}}),
    relation<T::INGREDIENTES, T::PRECIOS>(
        PRE::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, PRE::COMPLEJO}, {ING::CODIGO, PRE::INGREDIENTE}}),
    relation<T::INGREDIENTES, T::BOR_ING>(
        B_I::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, B_I::COMPLEJO}, {ING::CODIGO, B_I::INGREDIENTE}}),
    relation<T::INGREDIENTES, T::EST_ING>(
        E_I::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, E_I::COMPLEJO}, {ING::CODIGO, E_I::INGREDIENTE}}),
    relation<T::INGREDIENTES, T::HIS_ING>(
        H_I::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, H_I::COMPLEJO}, {ING::CODIGO, H_I::INGREDIENTE}}),
    relation<T::INGREDIENTES, T::FOR_ING>(
        F_I::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, F_I::COMPLEJO}, {ING::CODIGO, F_I::INGREDIENTE}}),
    relation<T::INGREDIENTES, T::ING_NUT>(
        I_N::KINGREDIENTE, kRuleCascade, kRuleCascade,
        {{ING::COMPLEJO, I_N::COMPLEJO}, {ING::CODIGO, I_N::INGREDIENTE}}),
};

struct ChildParents {
  TableId child;
  std::vector<TableId> parents;
};
// For each child, the parents listed here are exactly the parent tables of its rows in kRelations.
// Their order can differ from those rows: TABLASN2 lists NUTRIENTES first, while its TABLASN row
// comes first in kRelations. Tables that are not listed here, such as FORMULAS, have no parents.
const std::vector<ChildParents> kParents = {
    {T::FOR_NUT, {T::FORMULAS, T::NUTRIENTES}},
    {T::FOR_ING, {T::FORMULAS, T::INGREDIENTES}},
    {T::BOR_NUT, {T::NUTRIENTES, T::BORRADOR}},
    {T::ING_NUT, {T::INGREDIENTES, T::NUTRIENTES}},
    {T::PRECIOS, {T::INGREDIENTES}},
    {T::BOR_ING, {T::INGREDIENTES, T::BORRADOR}},
    {T::TABLASN2, {T::NUTRIENTES, T::TABLASN}},
    {T::HIS_NUT, {T::HISTORICO, T::NUTRIENTES}},
    {T::EST_NUT, {T::NUTRIENTES}},
    {T::HIS_ING, {T::INGREDIENTES, T::HISTORICO}},
    {T::EST_ING, {T::INGREDIENTES}},
    {T::COMPLEJOS, {T::EMPRESAS}},
};

}  // namespace

// There is no bounds check, so id must be a valid TableId.
const TableRules& rulesOf(TableId id) {
  return kRules[static_cast<std::size_t>(id)];
}

// Only these two keys auto-number: KCODIGO of NUTRIENTES and KCODIGO of COMPLEJOS. Every other
// table and key pair gives false.
bool isAutoNumbered(TableId id, int key) {
  return (id == T::NUTRIENTES && key == NUT::KCODIGO) ||
         (id == T::COMPLEJOS && key == COM::KCODIGO);
}

// The span points into a static vector and stays valid for the rest of the program.
std::span<const RelationRow> relationRows() {
  return kRelations;
}

// A linear search that returns the first entry for the child. The result points into kParents, and
// a child with no entry gets an empty span.
std::span<const TableId> parentsOf(TableId child) {
  for (const ChildParents& c : kParents) {
    if (c.child == child) return c.parents;
  }
  return {};
}

}  // namespace tables
