/*
 * Builds each fixed-width line of the solution document as a string without its line end. The
 * caller appends kLineEnd and chooses font, bold and underline. Accented labels go through
 * text::ansi, numbers through pictured with a picture per field, and names through tableText, so
 * every line is a plain concatenation of fixed pieces. The ingredient heading is returned in
 * pieces, so the caller can send them one by one and end only the last.
 */
#include "reports/word/solution_lines.h"

#include "platform/text/cp1252.h"
#include "reports/word/conventions.h"

namespace reports::word {

// The day count is cast to double before being pictured as a date. The name is clipped after
// tableText.
std::string rationLine(std::int16_t codigo, std::string_view nombre, std::int64_t day) {
  return text::ansi("Ración: ") + pictured(codigo, "N4") + " " +
         std::string(text::clip(tableText(nombre))) + " " +
         pictured(static_cast<double>(day), "D6");
}

std::string batchLine(std::int16_t batch) {
  return "Batch: " + pictured(batch, "N5") + " Kgs.";
}

// Each switched piece turns into blanks of exactly its own length so the later headings do not
// move. "Kgs." becomes 4 blanks. "Costo/Kg.    Costo/Tn." is 9+4+9 = 22 characters, and "   $
// Sombra -   $ Sombra +" is 3+10+3+10 = 26.
std::array<std::string, 6> ingredientHeading(bool kilos, bool precios, bool preciosSombra) {
  return {"   %      ",
          kilos ? "Kgs." : std::string(4, ' '),
          "   Cod. Nombre                     ",
          precios ? "Costo/Kg.    Costo/Tn." : std::string(22, ' '),
          preciosSombra ? "   $ Sombra -   $ Sombra +" : std::string(26, ' '),
          text::ansi("   Mín.    Máx.   Costo Lím.")};
}

std::string rejectedHeading() {
  return " Cod. Nombre                      Costo/Kg.      $ Oport.";
}

std::string nutrientHeading() {
  return text::ansi(
      " Cod. Nombre                         Valor Actual    Mínimo       Máximo     Costo Req.");
}

// The fields whose pictures end in B are the ones the caller zeroes when an option is off, and
// they print blank at zero. Solution percent and code always print.
std::string ingredientLine(const data::IngredientRow& row) {
  return pictured(row.solucion, "N7.3") + " " + pictured(row.kilos, "N8.3B") + " " +
         pictured(row.code, "N4") + " " + tableText(row.name) + pictured(row.precio, "N$11.4B") +
         " " + pictured(row.costoTn, "N$12.3B") + " " + pictured(row.minSens, "N$12.3B") + " " +
         pictured(row.maxSens, "N$12.3B") + " " + pictured(row.minimo, "N6.3B") + " " +
         pictured(row.maximo, "N7.3B") + " " + pictured(row.limitCost, "N$12.3B");
}

// The 31 blanks after "    TOTALES" carry the cost out to its column. A kilos total of 0 prints
// blank.
std::string totalsLine(double totalPercent, double totalKilos, double totalCost) {
  return pictured(totalPercent, "N7.3") + " " + pictured(totalKilos, "N8.3B") + "    TOTALES" +
         std::string(31, ' ') + " " + pictured(totalCost, "N$12.3B");
}

// A missing average or adjusted cost prints as nothing, which shortens the line. A missing
// kilos-per-dry-kilo becomes 8 blanks, so the text after it keeps its place. trimmed is used for
// figures set inside the sentence.
std::string dryMatterLine(const data::DryMatterTotals& totals, double base) {
  return "Materia Seca Inicial: " + (totals.average ? trimmed(*totals.average, "N7.2") : "") +
         "%  " +
         (totals.kilosPerDryKilo ? pictured(*totals.kilosPerDryKilo, "N8.3B")
                                 : std::string(8, ' ')) +
         " kilos = 1 Kilo en Materia Seca " + trimmed(base, "N7.2") + "%   COSTO AJUSTADO = " +
         (totals.adjustedCost ? trimmed(*totals.adjustedCost, "N$12.3B") : "");
}

// The opportunity cost is the row's minSens, pictured with a sign.
std::string rejectedLine(const data::IngredientRow& row) {
  return pictured(row.code, "N4") + " " + tableText(row.name) + " " +
         pictured(row.precio, "N$12.4") + " " + pictured(row.minSens, "N$-13.4");
}

// The unit follows the name as text. Minimum and maximum print blank at zero.
std::string nutrientLine(const data::NutrientRow& row) {
  return pictured(row.code, "N4") + " " + tableText(row.name) + " " + tableText(row.unit) + " " +
         pictured(row.solucion, "N12.4") + " " + pictured(row.minimo, "N12.4B") + " " +
         pictured(row.maximo, "N12.4B") + " " + pictured(row.requirementCost, "N$12.3B");
}

}  // namespace reports::word
