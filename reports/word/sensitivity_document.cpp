// Report 25: the sensitivity report as fixed-width text, a page per formula: the ingredients
// and nutrients whose saving without limits is not zero, with the binding limit and the three
// relaxations.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/sensitivity.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"

namespace reports::word {

namespace {

// How one section prints its items: the picture of the levels, the limit markers, and the
// blanks that put each money amount of the second line under its group.
struct Section {
  const char* level;
  std::string afterName;  // the ingredient limit stands one blank further on
  std::string atMinimum, atMaximum;
  std::size_t lead, gap;
};

void sendItem(office::MSWORDCLASS& w, const data::SensitivityRow& i, const Section& s) {
  const std::string end(kLineEnd);
  const char* money = "N$-11.2";
  w.SENDTEXT(pictured(i.code, "N4") + " " + tableText(i.name) + s.afterName);
  w.SENDTEXT(pictured(i.limit, s.level) + (i.atMinimum ? s.atMinimum : s.atMaximum));
  w.SENDTEXT(pictured(i.limLin, s.level) + " " + pictured(i.ahorroLin, money) + " " +
             pictured(i.limFlex, s.level) + " " + pictured(i.ahorroFlex, money) + " " +
             pictured(i.ilimitado, s.level) + " " + pictured(i.ahorroMax, money) + end);
  w.SENDTEXT(std::string(s.lead, ' ') + pictured(i.pesosLin, money) + std::string(s.gap, ' ') +
             pictured(i.pesosFlex, money) + std::string(s.gap, ' ') + pictured(i.pesosMax, money) +
             end);
}

}  // namespace

void WORD25(Context& context) {
  office::MSWORDCLASS& w = context.word;
  const data::ReportGlobals& g = context.globals;
  const std::string end(kLineEnd);
  static const std::string kRation = text::ansi("Ración: ");
  static const std::string kIngredientHeading = text::ansi(
      "Cod. Nombre                      Lim.Sensible   R.Lin.%  R.Lineal $   Ud.R.%  Ud.Relaj.$  "
      "S/Lím.%     S/Lím.$");
  static const std::string kNutrientHeading = text::ansi(
      "Cod. Nombre                     Lim.Sensible    Rel.Lineal   Rel.Lin.$   Ud.Realaj. "
      "Ud.Relaj.$   S/Límites     S/Lím.$");
  static const Section kIngredients{"N8.4", " ", text::ansi(" Mínimo "), text::ansi(" Máximo "),
                                    56,     10};
  static const Section kNutrients{"N_11.4", "", text::ansi(" Mín. "), text::ansi(" Máx. "), 59, 13};

  documentSetUp(w, context.title);
  data::walkSensitivity(context.tables(), g.selectComplejo, [&](const data::SensitivityFormula& f) {
    const data::FormulaHead& h = f.head;
    bodyStyle(w, 10);
    w.SENDTEXT("Complejo: " + tableText(g.auxComplejo) + end);
    w.SENDTEXT("Empresa: " + tableText(g.auxEmpresa) + end);
    w.SENDTEXT(kRation + pictured(h.codigo, "N4") + " " + tableText(h.nombre) + end);
    w.SENDTEXT("Batch: " + pictured(h.batch, "N5") + " Kgs." + end + end);

    w.SETFONTSIZE(9);
    w.SENDTEXT("Ingredientes" + end);
    w.SETBOLD(0);
    w.SETUNDERLINE(1);
    w.SETFONTSIZE(7);
    w.SENDTEXT(kIngredientHeading + end);
    // Switched off whether or not an item follows, so the next title is never underlined.
    w.SETUNDERLINE(0);
    for (const data::SensitivityRow& i : f.ingredients) sendItem(w, i, kIngredients);

    w.SETFONTSIZE(9);
    w.SENDTEXT("Nutrientes" + end);
    w.SETBOLD(0);
    w.SETUNDERLINE(1);
    w.SETFONTSIZE(7);
    w.SENDTEXT(kNutrientHeading + end);
    w.SETUNDERLINE(0);
    for (const data::SensitivityRow& i : f.nutrients) sendItem(w, i, kNutrients);

    w.NEWPAGE();
  });

  w.GOTOP();
  if (context.display) context.display();
}

}  // namespace reports::word
