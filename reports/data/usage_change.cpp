/*
 * Reads the usage-change figures from OUTPUT. Kind 1 records become rations, then kinds 2 to 7
 * become the six ingredient types, each read over OUT:K1 with SHORT1 set to the kind. Each type's
 * label is read from the INI file just before its records. Both differences are computed here, not
 * read from the table.
 */
#include "reports/data/usage_change.h"

#include "platform/classlib/key_range_scan.h"
#include "platform/runtime/ini.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace OUT = tables::OUT;
using classlib::ScanStep;

// The records of one kind in OUT:K1 order: the range starts at code 0, so a record of the
// kind with a negative code lies before it and is not read.
template <typename Each>
void scanKind(const OutputTable& output, std::int16_t kind, Each each) {
  // The buffer is cleared so that no field left over from an earlier scan shapes where this kind's
  // range starts.
  output->file()->clear();
  OUT::SHORT1.set(output.buffer(), kind);
  classlib::scanKeyRange(output, OUT::K1, 1, [&] {
    each(output.buffer());
    // The step never stops early, so every record in the kind's range is read.
    return ScanStep::Continue;
  });
}

}  // namespace

UsageChange loadUsageChange(const ReportTables& tables, std::string_view iniFile) {
  const auto& output = tables.output;
  output->useFile(classlib::kUseForWork);
  UsageChange u;
  scanKind(output, 1, [&](tables::OUT::ConstRecord r) {
    UsageRation row;
    row.code = OUT::SHORT2.get(r);
    row.name = OUT::STRING1.get(r);
    row.date = OUT::LONG1.get(r);
    row.version = OUT::STRING2.get(r).substr(0, 1);
    row.costNow = OUT::REAL1.get(r);
    row.costBefore = OUT::REAL3.get(r);
    row.prodNow = OUT::REAL2.get(r);
    row.prodBefore = OUT::REAL4.get(r);
    u.rations.push_back(std::move(row));
  });
  for (int t = 1; t <= kIngredientTypes; ++t) {
    // Type t fills slot t - 1 and reads records of kind t + 1. Example: type 3 reads kind 4 into
    // types[2].
    UsageTypeBlock& block = u.types[static_cast<std::size_t>(t - 1)];
    block.type = t;
    block.label = runtime::getIni("parametros", "tipoing" + std::to_string(t), "", iniFile);
    scanKind(output, static_cast<std::int16_t>(t + 1), [&](tables::OUT::ConstRecord r) {
      UsageIngredient row;
      row.code = OUT::SHORT2.get(r);
      row.name = OUT::STRING1.get(r);
      row.useNow = OUT::REAL1.get(r);
      row.useBefore = OUT::REAL3.get(r);
      // Example: useNow 12 and useBefore 15 give useChange -3, and the cost change works the same
      // way.
      row.useChange = row.useNow - row.useBefore;
      row.costNow = OUT::REAL2.get(r);
      row.costBefore = OUT::REAL4.get(r);
      row.costChange = row.costNow - row.costBefore;
      row.priceNow = OUT::REAL6.get(r);
      row.priceBefore = OUT::REAL7.get(r);
      block.rows.push_back(std::move(row));
    });
  }
  return u;
}

}  // namespace reports::data
