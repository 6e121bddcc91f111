/*
 * Each carry-over routine builds its FieldCopy plan once, in a function-local static, on the first
 * record it converts. A layout mismatch is therefore thrown on that first call. Every record is
 * then cleared and the matching fields copied by the plan. Fields the old layout lacks are set
 * explicitly, and for three tables the memo is copied last.
 */
#include "convert/carry_over.h"

#include "convert/field_copy.h"
#include "platform/text/cp1252.h"
#include "tables/layouts.h"
#include "tables/old_fields.h"
#include "tables/old_layouts.h"
#include "tables/table_fields.h"

namespace convert {

namespace {

// Clear, then every old field into its namesake; the caller sets the rest.
void carryFields(const FieldCopy& plan, files::TableFile& from, files::TableFile& to) {
  // Clearing first leaves the defaults of the clearing in every byte the plan does not cover.
  to.clear();
  plan.apply(from.record(), to.record());
}

// The whole memo; both layouts declare it 1000 bytes wide.
void carryMemo(files::TableFile& from, files::TableFile& to) {
  // text::fixed sizes the old memo to the new memo's width.
  to.memo() = text::fixed(from.memo(), to.memo().size());
}

}  // namespace

namespace convert1 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to) {
  // A static that throws during initialisation is not yet built, so the next call tries to build
  // the plan again.
  static const FieldCopy plan(tables::old::formulasL1Layout(),
                              tables::old::formulasL2TargetLayout());
  carryFields(plan, from, to);
  namespace L2 = tables::old::FORMULAS_L2;
  // FECHA is set explicitly to 0 after the plan has copied the old fields.
  L2::FECHA.set(L2::record(to.record()), 0);
  carryMemo(from, to);
}
}  // namespace convert1

namespace convert2 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to) {
  static const FieldCopy plan(tables::old::formulasL2Layout(),
                              tables::old::formulasL3TargetLayout());
  carryFields(plan, from, to);
  namespace L3 = tables::old::FORMULAS_L3;
  (void)L3::CONSUMO.set(L3::record(to.record()), 0);
  carryMemo(from, to);
}
}  // namespace convert2

namespace convert3 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to) {
  // No fields need setting after the copy in this routine.
  static const FieldCopy plan(tables::old::forNut2Layout(), tables::forNutLayout());
  carryFields(plan, from, to);
}
}  // namespace convert3

namespace convert4 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to) {
  static const FieldCopy plan(tables::old::forIng2Layout(), tables::forIngLayout());
  // ORDEN stays 0 and ORDENS blank from the clearing.
  carryFields(plan, from, to);
}
}  // namespace convert4

namespace convert5 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to) {
  static const FieldCopy plan(tables::old::formulasL3Layout(), tables::formulasLayout());
  carryFields(plan, from, to);
  (void)tables::FOR::BASE.set(tables::FOR::record(to.record()), 0);
  carryMemo(from, to);
}

void ASSIGNRECORD2(files::TableFile& from, files::TableFile& to) {
  static const FieldCopy plan(tables::old::ingredientes2Layout(), tables::ingredientesLayout());
  carryFields(plan, from, to);
  (void)tables::ING::MATSECA.set(tables::ING::record(to.record()), 100);
  carryMemo(from, to);
}

void ASSIGNRECORD3(files::TableFile& from, files::TableFile& to) {
  static const FieldCopy plan(tables::old::ingNut2Layout(), tables::ingNutLayout());
  carryFields(plan, from, to);
  namespace OLD = tables::old::ING_NUT2;
  namespace I_N = tables::I_N;
  // VALOR2 is filled from the old record's VALOR, read from the source.
  I_N::VALOR2.set(I_N::record(to.record()), OLD::VALOR.get(OLD::record(from.record())));
}
}  // namespace convert5

}  // namespace convert
