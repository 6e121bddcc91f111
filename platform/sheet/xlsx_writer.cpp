// The .xlsx file is written with libxlsxwriter. Everything the library would refuse (sheet
// names, overlapping or one-cell merges, over-long texts) is settled first, so a workbook
// from the model always gives a valid file.
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/sheet/book_io.h"
#include "platform/sheet/xlsx_charts.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace {

constexpr std::size_t kMaxCellText = 32767;

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool escapeAt(std::string_view s, std::size_t i) {
  return s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) &&
         isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_';
}

// Readers take "_xHHHH_" in a text as an escaped character; a text that holds one literally
// has its underscore escaped ("_x005F_"), so it reads back as itself.
std::string escapeLiteralEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (escapeAt(s, i)) out += "_x005F";
    out += s[i];
  }
  return out;
}

bool holdsEscapeLike(std::string_view s) {
  for (std::size_t i = s.find('_'); i != std::string_view::npos; i = s.find('_', i + 1))
    if (escapeAt(s, i)) return true;
  return false;
}

// Formula texts are nearly always plain ASCII, which is UTF-8 as it stands.
void appendUtf8(std::string& out, std::string_view ansi) {
  if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return (c & 0x80) == 0; }))
    out += ansi;
  else
    out += text::toUtf8(ansi);
}

// Control bytes other than tab and line ends cannot stand in the file's XML.
std::string cellText(std::string_view ansi) {
  std::string s(ansi.substr(0, kMaxCellText));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  return escapeLiteralEscapes(text::toUtf8(s));
}

// Sheet names as the file format takes them, unique without regard to case.
std::vector<std::string> sheetNames(const Workbook& book) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    std::string n = book.sheet(i)->name();
    for (char& c : n)
      if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos ||
          static_cast<unsigned char>(c) < 0x20)
        c = '_';
    while (!n.empty() && n.front() == '\'') n.erase(n.begin());
    while (!n.empty() && n.back() == '\'') n.pop_back();
    if (n.size() > 31) n.resize(31);
    if (n.empty() || n == "History") n = std::string("Sheet").append(std::to_string(i + 1));
    std::string candidate = n;
    for (int k = 2; taken.count(text::upper(candidate)); ++k) {
      const std::string suffix = std::string(" (").append(std::to_string(k)).append(")");
      candidate = n.substr(0, 31 - suffix.size()) + suffix;
    }
    taken.insert(text::upper(candidate));
    names.push_back(text::toUtf8(candidate));
  }
  return names;
}

lxw_color_t rgb(std::uint8_t index) {
  return paletteColor(index).value_or(0);
}

std::uint8_t alignOf(HAlign h) {
  switch (h) {
    case HAlign::General:
      return LXW_ALIGN_NONE;
    case HAlign::Left:
      return LXW_ALIGN_LEFT;
    case HAlign::Center:
      return LXW_ALIGN_CENTER;
    case HAlign::Right:
      return LXW_ALIGN_RIGHT;
    case HAlign::Fill:
      return LXW_ALIGN_FILL;
    case HAlign::Justify:
      return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross:
      return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed:
      return LXW_ALIGN_DISTRIBUTED;
  }
  return LXW_ALIGN_NONE;
}

std::uint8_t valignOf(VAlign v) {
  switch (v) {
    case VAlign::Top:
      return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center:
      return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom:
      return LXW_ALIGN_VERTICAL_BOTTOM;
    case VAlign::Justify:
      return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed:
      return LXW_ALIGN_VERTICAL_DISTRIBUTED;
  }
  return LXW_ALIGN_VERTICAL_BOTTOM;
}

std::uint8_t borderOf(const Border& b) {
  if (b.line == kLineNone) return LXW_BORDER_NONE;
  const bool heavy = b.weight == kWeightMedium || b.weight == kWeightThick;
  switch (b.line) {
    case -4115:  // dashes
      return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case -4118:  // dots
      return LXW_BORDER_DOTTED;
    case -4119:  // double
      return LXW_BORDER_DOUBLE;
    case 4:  // dash dot
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case 5:  // dash dot dot
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case 13:  // slanted dash dot
      return LXW_BORDER_SLANT_DASH_DOT;
  }
  switch (b.weight) {
    case kWeightHairline:
      return LXW_BORDER_HAIR;
    case kWeightMedium:
      return LXW_BORDER_MEDIUM;
    case kWeightThick:
      return LXW_BORDER_THICK;
  }
  return LXW_BORDER_THIN;
}

std::uint8_t underlineOf(Underline u) {
  switch (u) {
    case Underline::None:
      return LXW_UNDERLINE_NONE;
    case Underline::Single:
      return LXW_UNDERLINE_SINGLE;
    case Underline::Double:
      return LXW_UNDERLINE_DOUBLE;
    case Underline::SingleAccounting:
      return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case Underline::DoubleAccounting:
      return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
  }
  return LXW_UNDERLINE_NONE;
}

class Writer {
 public:
  Writer(Workbook& book, lxw_workbook* wb) : book_(book), wb_(wb) {}

  lxw_format* format(std::uint32_t index) {
    if (index == 0) return nullptr;
    if (index < formats_.size() && formats_[index]) return formats_[index];
    const Style& s = book_.styles().get(index);
    const Style d;
    lxw_format* f = workbook_add_format(wb_);
    if (s.numberFormat != d.numberFormat)
      format_set_num_format(f, text::toUtf8(s.numberFormat).c_str());
    if (s.fontName != d.fontName) format_set_font_name(f, text::toUtf8(s.fontName).c_str());
    if (s.fontSize != d.fontSize) format_set_font_size(f, s.fontSize);
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    if (s.underline != Underline::None) format_set_underline(f, underlineOf(s.underline));
    if (s.fontColor) format_set_font_color(f, rgb(s.fontColor));
    if (s.fillColor) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, rgb(s.fillColor));
    }
    if (s.halign != HAlign::General) format_set_align(f, alignOf(s.halign));
    if (s.valign != VAlign::Bottom) format_set_align(f, valignOf(s.valign));
    if (s.wrap) format_set_text_wrap(f);
    if (!s.locked) format_set_unlocked(f);
    using SetLine = void (*)(lxw_format*, std::uint8_t);
    using SetColor = void (*)(lxw_format*, lxw_color_t);
    const std::array<std::pair<SetLine, SetColor>, 4> sides{{
        {format_set_left, format_set_left_color},
        {format_set_top, format_set_top_color},
        {format_set_bottom, format_set_bottom_color},
        {format_set_right, format_set_right_color},
    }};
    for (std::size_t i = 0; i < sides.size(); ++i) {
      const Border& line = s.borders[i];
      if (line.line == kLineNone) continue;
      sides[i].first(f, borderOf(line));
      if (line.color) sides[i].second(f, rgb(line.color));
    }
    if (index >= formats_.size()) formats_.resize(std::size_t(index) + 1);
    formats_[index] = f;
    return f;
  }

  bool sheet(Worksheet& ws, const std::string& name, bool active, std::string* error) {
    const auto index = book_.indexOf(ws);
    // While printing, only the sheet to print is shown.
    if (book_.printOnly) active = index == book_.printOnly;
    const bool hidden = book_.printOnly && !active;
    if (ws.chartSheet()) {
      if (lxw_chart* ch = charts_->add(wb_, *ws.chartSheet())) {
        lxw_chartsheet* out = workbook_add_chartsheet(wb_, name.c_str());
        if (!out) return fail(error, "cannot add the chart sheet " + name);
        chartsheet_set_chart(out, ch);
        chartPage(out, ws.pageSetup());
        if (active) chartsheet_activate(out);
        if (hidden) chartsheet_hide(out);
        return true;
      }
      // A chart without data to draw leaves an empty sheet under its name.
    }
    lxw_worksheet* out = workbook_add_worksheet(wb_, name.c_str());
    if (!out) return fail(error, "cannot add the sheet " + name);
    if (!page(out, ws, error)) return false;
    for (const auto& chart : ws.charts())
      if (lxw_chart* ch = charts_->add(wb_, *chart))
        worksheet_insert_chart(out, lxw_row_t(chart->anchorRow - 1),
                               lxw_col_t(chart->anchorCol - 1), ch);
    if (hidden) worksheet_hide(out);
    ws.computeAll();
    for (const auto& [col, width] : ws.columnWidths())
      worksheet_set_column(out, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr);
    // Row heights go in row order with the cells: a workbook written in constant memory takes
    // each row once, in order.
    auto height = ws.rowHeights().begin();
    const auto heightsEnd = ws.rowHeights().end();
    const auto heightsUpTo = [&](int row) {
      for (; height != heightsEnd && height->first <= row; ++height)
        worksheet_set_row(out, lxw_row_t(height->first - 1), height->second, nullptr);
    };
    // Merges first: the library writes blanks into a merged area, the cells come after.
    std::vector<Area> merges;
    for (const Area& m : ws.merges()) {
      if (m.single() ||
          std::any_of(merges.begin(), merges.end(), [&](const Area& o) { return o.intersects(m); }))
        continue;
      merges.push_back(m);
      const CellRef first = ws.find(m.r1, m.c1);
      worksheet_merge_range(out, lxw_row_t(m.r1 - 1), lxw_col_t(m.c1 - 1), lxw_row_t(m.r2 - 1),
                            lxw_col_t(m.c2 - 1), "", format(first ? first.style() : 0));
    }
    // A text stands in many cells; each is made ready for the file once.
    std::vector<std::string> texts(ws.texts().size());
    std::vector<bool> ready(ws.texts().size());
    const auto textOf = [&](const Slot& s) -> const std::string& {
      if (!ready[s.index]) texts[s.index] = cellText(ws.text(s)), ready[s.index] = true;
      return texts[s.index];
    };
    std::string body, formulaText;
    lxw_error e = LXW_NO_ERROR;
    ws.forEachCell([&](int row, int col, const Slot& cell) {
      if (e != LXW_NO_ERROR) return;
      heightsUpTo(row);
      const auto r = lxw_row_t(row - 1);
      const auto c = lxw_col_t(col - 1);
      lxw_format* f = format(cell.style);
      switch (cell.kind) {
        case Slot::Kind::Formula: {
          const FormulaCell& fc = ws.formula(cell);
          body.clear();
          ws.appendFormulaBody(body, cell);
          formulaText.assign("=");
          appendUtf8(formulaText, body);
          const Slot& v = fc.result;
          if (v.kind == Slot::Kind::Number)
            e = worksheet_write_formula_num(out, r, c, formulaText.c_str(), f, v.number);
          else
            e = worksheet_write_formula_str(out, r, c, formulaText.c_str(), f,
                                            cellText(displayText(ws.constant(v))).c_str());
          break;
        }
        case Slot::Kind::Number:
          e = worksheet_write_number(out, r, c, cell.number, f);
          break;
        case Slot::Kind::Text: {
          const std::string& t = textOf(cell);
          e = t.empty() ? worksheet_write_blank(out, r, c, f)
                        : worksheet_write_string(out, r, c, t.c_str(), f);
          break;
        }
        case Slot::Kind::Boolean:
          e = worksheet_write_boolean(out, r, c, cell.flag != 0, f);
          break;
        case Slot::Kind::Error: {
          const std::string_view error = errorText(ErrorCode(cell.flag));
          e = worksheet_write_formula_str(out, r, c, std::string("=").append(error).c_str(), f,
                                          std::string(error).c_str());
          break;
        }
        case Slot::Kind::Blank:
          e = worksheet_write_blank(out, r, c, f);
          break;
      }
    });
    if (e != LXW_NO_ERROR) return fail(error, lxw_strerror(e));
    heightsUpTo(kMaxRows);
    const Area& sel = ws.selection();
    worksheet_set_selection(out, lxw_row_t(sel.r1 - 1), lxw_col_t(sel.c1 - 1),
                            lxw_row_t(sel.r2 - 1), lxw_col_t(sel.c2 - 1));
    if (active) worksheet_activate(out);
    return true;
  }

  // Page set-up, protection and the automatic filter of a worksheet.
  bool page(lxw_worksheet* out, const Worksheet& ws, std::string* error) {
    // A sheet whose page was never set up is written as before, with the defaults.
    const PageSetup& p = ws.pageSetup();
    const PageSetup standard;
    if (p.paperSet || p.paperSize != standard.paperSize)
      worksheet_set_paper(out, std::uint8_t(p.paperSize));
    if (p.orientation == 2) worksheet_set_landscape(out);
    if (p.left != standard.left || p.right != standard.right || p.top != standard.top ||
        p.bottom != standard.bottom)
      worksheet_set_margins(out, p.left / 72, p.right / 72, p.top / 72, p.bottom / 72);
    const auto [header, footer] = headerFooter(p);
    if (!header.empty() && worksheet_set_header(out, header.c_str()) != LXW_NO_ERROR)
      return fail(error, "the page header is too long");
    if (!footer.empty() && worksheet_set_footer(out, footer.c_str()) != LXW_NO_ERROR)
      return fail(error, "the page footer is too long");
    const Protection& pr = ws.protection();
    if (pr.on) {
      lxw_protection options{};
      options.no_content = !pr.contents;
      // The library's two flags say what stays editable, the opposite of the model's.
      options.objects = !pr.drawingObjects;
      options.scenarios = !pr.scenarios;
      const std::string password = text::toUtf8(pr.password);
      worksheet_protect(out, password.empty() ? nullptr : password.c_str(), &options);
    }
    if (const auto& f = ws.autoFilter())
      worksheet_autofilter(out, lxw_row_t(f->r1 - 1), lxw_col_t(f->c1 - 1), lxw_row_t(f->r2 - 1),
                           lxw_col_t(f->c2 - 1));
    return true;
  }

  void chartPage(lxw_chartsheet* out, const PageSetup& p) {
    chartsheet_set_paper(out, std::uint8_t(p.paperSize));
    if (p.orientation == 2) chartsheet_set_landscape(out);
    chartsheet_set_margins(out, p.left / 72, p.right / 72, p.top / 72, p.bottom / 72);
    const auto [header, footer] = headerFooter(p);
    if (!header.empty()) chartsheet_set_header(out, header.c_str());
    if (!footer.empty()) chartsheet_set_footer(out, footer.c_str());
  }

  // "&L...&C...&R..." of the header and of the footer, in UTF-8; empty when blank.
  static std::pair<std::string, std::string> headerFooter(const PageSetup& p) {
    std::pair<std::string, std::string> out;
    const char* codes[] = {"&L", "&C", "&R"};
    for (std::size_t i = 0; i < 6; ++i) {
      if (p.headerFooter[i].empty()) continue;
      (i < 3 ? out.first : out.second) += codes[i % 3] + text::toUtf8(p.headerFooter[i]);
    }
    return out;
  }

  void setCharts(ChartParts* charts) { charts_ = charts; }

  // The names the workbook defines, for the sheets it still has.
  void definedNames(const std::vector<std::string>& names) {
    const auto quotedSheet = [&](const Worksheet& ws) {
      const std::string& n = names[*book_.indexOf(ws)];
      if (std::all_of(n.begin(), n.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '.';
          }))
        return n;
      std::string q = "'";
      for (const char c : n) q += c == '\'' ? std::string("''") : std::string(1, c);
      return q + "'";
    };
    const auto corner = [](int r, int c) {
      return "$" + columnLetters(c) + "$" + std::to_string(r);
    };
    for (const DefinedName& n : book_.names) {
      const auto ws = n.sheet.lock();
      const auto scope = n.scope.lock();
      if (!ws || !book_.indexOf(*ws) || (!n.scope.expired() && !book_.indexOf(*scope))) continue;
      const Area& a = n.area;
      std::string formula = "=" + quotedSheet(*ws) + "!";
      if (a.wholeColumns())
        formula += "$" + columnLetters(a.c1) + ":$" + columnLetters(a.c2);
      else if (a.wholeRows())
        formula += "$" + std::to_string(a.r1) + ":$" + std::to_string(a.r2);
      else
        formula += a.single() ? corner(a.r1, a.c1) : corner(a.r1, a.c1) + ":" + corner(a.r2, a.c2);
      const std::string name = (scope ? quotedSheet(*scope) + "!" : "") + text::toUtf8(n.name);
      workbook_define_name(wb_, name.c_str(), formula.c_str());
    }
  }

  static bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

 private:
  Workbook& book_;
  lxw_workbook* wb_;
  std::vector<lxw_format*> formats_;  // by style index; null until first used
  ChartParts* charts_ = nullptr;
};

}  // namespace

namespace {

// Merged areas need the library's whole-sheet mode: it writes blanks into them across rows.
// So do texts holding "_xHHHH_" literally: some readers take the escape back from shared texts
// only, not from texts stored in their cells.
bool needsWholeSheet(const Workbook& book) {
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    const Worksheet& ws = *book.sheet(i);
    for (const Area& m : ws.merges())
      if (!m.single()) return true;
    // The pool may keep texts no cell holds any more: only a text still in a cell counts.
    std::vector<bool> escapeLike(ws.texts().size());
    bool any = false;
    for (std::uint32_t t = 0; t < escapeLike.size(); ++t)
      any = (escapeLike[t] = holdsEscapeLike(ws.texts().get(t))) || any;
    if (!any) continue;
    bool held = false;
    ws.forEachCell([&](int, int, const Slot& s) {
      held = held || (s.kind == Slot::Kind::Text && escapeLike[s.index]);
    });
    if (held) return true;
  }
  return false;
}

}  // namespace

bool writeXlsxContent(Workbook& book, const std::string& path, std::string* error) {
  // The model walks its cells in row order, so the library can write each row as it comes
  // and keep no copy of the workbook (texts are then stored in their cells, not shared).
  lxw_workbook_options options{};
  options.constant_memory = needsWholeSheet(book) ? LXW_FALSE : LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  if (!wb) return Writer::fail(error, "cannot create the workbook");
  Writer w(book, wb);
  const auto names = sheetNames(book);
  ChartParts charts(book, names);
  w.setCharts(&charts);
  bool ok = true;
  for (std::size_t i = 0; i < book.sheetCount() && ok; ++i)
    ok = w.sheet(*book.sheet(i), names[i], i == book.activeIndex(), error);
  if (ok) w.definedNames(names);
  if (book.readOnlyRecommended) workbook_read_only_recommended(wb);
  const lxw_error closed = workbook_close(wb);  // frees the workbook in every case
  if (ok && closed != LXW_NO_ERROR) return Writer::fail(error, lxw_strerror(closed));
  if (ok && !charts.finish(path, error)) return false;
  if (ok && book.reservationHash) return addReservationPassword(path, *book.reservationHash, error);
  return ok;
}

output::Fill xlsxContent(Workbook& book) {
  return [&book](const output::Temporary& file, std::string& detail) {
    return writeXlsxContent(book, file.path, &detail);
  };
}

bool writeXlsx(Workbook& book, const std::string& path, std::string* error) {
  const output::Outcome out = output::replaceFile(path, xlsxContent(book));
  if (!out && error) *error = out.failure->message();
  return out.ok();
}

}  // namespace sheet
