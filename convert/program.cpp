/*
 * Binds each of the five migration programs to the tables it converts, in order: every step names
 * the table's file, the layout it is read in, the layout it is written in and the routine that
 * carries one record over. program() hands a program out by its number.
 */
#include "convert/program.h"

#include "convert/carry_over.h"
#include "tables/layouts.h"
#include "tables/old_layouts.h"

namespace convert {

namespace {

using namespace tables;

const TableStep kConvert1[] = {
    {"FORMULAS.TPS", &old::formulasL1Layout, &old::formulasL2TargetLayout, &convert1::ASSIGNRECORD},
};
const TableStep kConvert2[] = {
    {"FORMULAS.TPS", &old::formulasL2Layout, &old::formulasL3TargetLayout, &convert2::ASSIGNRECORD},
};
const TableStep kConvert3[] = {
    {"FOR_NUT.TPS", &old::forNut2Layout, &forNutLayout, &convert3::ASSIGNRECORD},
};
const TableStep kConvert4[] = {
    {"FOR_ING.TPS", &old::forIng2Layout, &forIngLayout, &convert4::ASSIGNRECORD},
};
// convert5 converts three tables in this order, each with its own carry-over routine.
const TableStep kConvert5[] = {
    {"FORMULAS.TPS", &old::formulasL3Layout, &formulasLayout, &convert5::ASSIGNRECORD},
    {"INGREDIE.TPS", &old::ingredientes2Layout, &ingredientesLayout, &convert5::ASSIGNRECORD2},
    {"ING_NUT.TPS", &old::ingNut2Layout, &ingNutLayout, &convert5::ASSIGNRECORD3},
};

// Only convert5 passes over tables already in their new layout.
const ProgramDef kPrograms[] = {
    {"convert1", kConvert1, false}, {"convert2", kConvert2, false}, {"convert3", kConvert3, false},
    {"convert4", kConvert4, false}, {"convert5", kConvert5, true},
};

}  // namespace

const ProgramDef* program(int number) {
  // program(0) and program(6) give nullptr; program(5) gives kPrograms[4], convert5.
  if (number < 1 || number > 5) return nullptr;
  return &kPrograms[number - 1];
}

}  // namespace convert
