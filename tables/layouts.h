#pragma once
// The driver's descriptions (files::Layout) of the 22 tables, built once from table_fields.h.
#include <span>
#include <string_view>

#include "platform/files/layout.h"

namespace tables {

// All 22, in the order the tables are documented: COMPLEJOS, EMPRESAS, PARAMETROS,
// INGREDIENTES, NUTRIENTES, ING_NUT, PRECIOS, FORMULAS, FOR_ING, FOR_NUT, BORRADOR, BOR_ING,
// BOR_NUT, HISTORICO, HIS_ING, HIS_NUT, EST_ING, EST_NUT, TABLASN, TABLASN2, TAGING, OUTPUT.
std::span<const files::Layout> layouts();

// By label, without regard to case ("FORMULAS"); nullptr for an unknown label.
const files::Layout* findLayout(std::string_view label);

const files::Layout& complejosLayout();
const files::Layout& empresasLayout();
const files::Layout& parametrosLayout();
const files::Layout& ingredientesLayout();
const files::Layout& nutrientesLayout();
const files::Layout& ingNutLayout();
const files::Layout& preciosLayout();
const files::Layout& formulasLayout();
const files::Layout& forIngLayout();
const files::Layout& forNutLayout();
const files::Layout& borradorLayout();
const files::Layout& borIngLayout();
const files::Layout& borNutLayout();
const files::Layout& historicoLayout();
const files::Layout& hisIngLayout();
const files::Layout& hisNutLayout();
const files::Layout& estIngLayout();
const files::Layout& estNutLayout();
const files::Layout& tablasnLayout();
const files::Layout& tablasn2Layout();
const files::Layout& tagingLayout();
const files::Layout& outputLayout();

}  // namespace tables
