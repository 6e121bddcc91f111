/*
 * Tests RelationManager over three tables: COMPANY as parent, with PLANT and LOGS as children.
 * Each Relate adds its relations only when deferedAddRelations is called, and counts the calls in
 * adds. Company is linked to plants by name (update cascade, delete restricted) and to logs by its
 * short code copied into a 20-character text field (both cascade). The tests check that related
 * tables open together, that new key values are carried across these links and that a restricted
 * delete is refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/classlib/error_class.h"
#include "platform/classlib/relation_manager.h"
#include "platform/files/fields.h"
#include "temp_folder.h"

namespace {

using classlib::FileManager;
using classlib::kLevelBenign;
using classlib::kLevelNotify;
using classlib::RelationManager;
using FT = files::FieldType;

// Parent: a company by name with a numeric code. Child: plants of a company by name, and
// a log of the company code kept as text.
files::Layout companyLayout() {
  // The only key is on the name, so fetch(0) finds a company by name; the code is not keyed.
  files::Layout l{"COMPANY", "CMP", "COMPANY.TPS", 12, {}, {}, {}};
  l.fields = {{"CODIGO", FT::Short, 0, 2}, {"NOMBRE", FT::String, 2, 10}};
  l.keys = {{"KNOMBRE", true, {{1}}}};
  return l;
}
files::Layout plantLayout() {
  files::Layout l{"PLANT", "PLA", "PLANT.TPS", 12, {}, {}, {}};
  // Plant key is company name, then plant number.
  l.fields = {{"EMPRESA", FT::String, 0, 10}, {"NUMERO", FT::Short, 10, 2}};
  l.keys = {{"KEMPRESA", true, {{0}, {1}}}};
  return l;
}
files::Layout logLayout() {
  // EMPRESA holds the company code as text: company 12 is stored as "12".
  files::Layout l{"LOGS", "LOG", "LOGS.TPS", 22, {}, {}, {}};
  l.fields = {{"EMPRESA", FT::String, 0, 20}, {"LINEA", FT::Short, 20, 2}};
  l.keys = {{"KEMPRESA", true, {{0}, {1}}}};
  return l;
}
const files::ShortField cmpCodigo{0};
const files::StringField cmpNombre{2, 10};
const files::StringField plaEmpresa{0, 10};
const files::ShortField plaNumero{10};
const files::StringField logEmpresa{0, 20};
const files::ShortField logLinea{20};

class Access : public FileManager {
 public:
  explicit Access(const files::Layout& layout) : table(layout) {}
  // Only kUseForWork triggers the setup call. The single key is named from the prefix, e.g.
  // "CMP:K", and is never numbered.
  int useFile(int useType) override {
    if (useType == classlib::kUseForWork) useFile(classlib::kUseInitOnly);
    if (useType == classlib::kUseInitOnly && !initialized) {
      FileManager::init(table, classlib::globalErrors());
      create = true;
      addKey(0, table.layout().prefix + ":K", false);
    }
    return FileManager::useFile(useType);
  }
  files::TableFile table;
};

// Counts the deferred adds and runs whatever relations the fixture installed.
class Relate : public RelationManager {
 public:
  void deferedAddRelations() override {
    ++adds;
    if (add) add();
  }
  int adds = 0;
  std::function<void()> add;
};

class RelationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = std::make_shared<classlib::RecordingSink>();
    classlib::globalErrors().setSink(sink);
    // Each table's name for messages is its layout label: COMPANY, PLANT and LOGS.
    for (auto* a : {&company, &plant, &log}) {
      a->init();
      a->fileNameValue = a->table.layout().label;
    }
    company.fileNameValue = "COMPANY";
    relCompany.init(company, true);
    relPlant.init(plant, true);
    relLog.init(log, true);
    relCompany.add = [&] {
      // The first rule applies to updates and the second to deletes, as the cascade update and
      // restricted delete tests show. Each addRelationLink applies to the relation added just
      // before it.
      relCompany.addRelation(relPlant, classlib::kRuleCascade, classlib::kRuleRestrict, 0);
      relCompany.addRelationLink(cmpNombre, plaEmpresa);
      relCompany.addRelation(relLog, classlib::kRuleCascade, classlib::kRuleCascade, 0);
      relCompany.addRelationLink(cmpCodigo, logEmpresa);
    };
    // Children add only the back relation, with no rules or links of their own.
    relPlant.add = [&] { relPlant.addRelation(relCompany); };
    relLog.add = [&] { relLog.addRelation(relCompany); };
  }
  void TearDown() override {
    // Relations are killed before the access objects they use.
    for (auto* r : {&relCompany, &relPlant, &relLog}) r->kill();
    for (auto* a : {&company, &plant, &log}) a->kill();
    classlib::globalErrors().setSink(nullptr);
  }
  void addCompany(int code, const char* name) {
    company.table.clear();
    cmpCodigo.set(company.table.record(), static_cast<std::int16_t>(code));
    cmpNombre.set(company.table.record(), name);
    ASSERT_EQ(company.insert(), kLevelBenign);
  }
  void addPlant(const char* company, int n) {
    plant.table.clear();
    plaEmpresa.set(plant.table.record(), company);
    plaNumero.set(plant.table.record(), static_cast<std::int16_t>(n));
    ASSERT_EQ(plant.insert(), kLevelBenign);
  }
  void addLog(const char* company, int n) {
    log.table.clear();
    logEmpresa.set(log.table.record(), company);
    logLinea.set(log.table.record(), static_cast<std::int16_t>(n));
    ASSERT_EQ(log.insert(), kLevelBenign);
  }
  template <typename F>
  std::vector<std::string> all(Access& a, F field) {
    std::vector<std::string> out;
    a.table.clear();
    a.table.setKey(0);
    while (a.next() == kLevelBenign) out.emplace_back(text::clip(field.get(a.table.record())));
    return out;
  }

  classlib_test::TempFolder folder;
  std::shared_ptr<classlib::RecordingSink> sink;
  Access company{companyLayout()}, plant{plantLayout()}, log{logLayout()};
  Relate relCompany, relPlant, relLog;
};

TEST_F(RelationManagerTest, OpenRelatedOpensEachRelativeOnceAndClosesSymmetrically) {
  EXPECT_EQ(relCompany.adds + relPlant.adds + relLog.adds, 0);
  // With open related, opening plant also opens company, and log through company's relation.
  relPlant.setOpenRelated();
  ASSERT_EQ(relPlant.open(), kLevelBenign);
  ASSERT_EQ(relPlant.open(), kLevelBenign);
  // Two opens of plant give every table an open count of 2.
  for (auto* a : {&company, &plant, &log}) EXPECT_EQ(a->openCount(), 2);
  // The relations are added once, even though the tables are opened twice.
  for (auto* r : {&relCompany, &relPlant, &relLog}) EXPECT_EQ(r->adds, 1);
  relPlant.close();
  for (auto* a : {&company, &plant, &log}) EXPECT_TRUE(a->isOpen());
  relPlant.close();
  for (auto* a : {&company, &plant, &log}) EXPECT_FALSE(a->isOpen());
  // Company holds both its relations, and the plant relation has its one link.
  ASSERT_EQ(relCompany.relations().size(), 2u);
  EXPECT_EQ(relCompany.relations()[0].links.size(), 1u);
}

TEST_F(RelationManagerTest, WithoutOpenRelatedOnlyTheTableOpensAndOnlyItsRelationsAreAdded) {
  ASSERT_EQ(relLog.open(), kLevelBenign);
  EXPECT_TRUE(log.isOpen());
  EXPECT_FALSE(company.isOpen());
  // Only log's own relations are added; company's are not, since company is never opened.
  EXPECT_EQ(relLog.adds, 1);
  EXPECT_EQ(relCompany.adds, 0);
  relLog.close();
  // Closing does not add the relations again.
  EXPECT_EQ(relLog.adds, 1);
}

TEST_F(RelationManagerTest, CascadeUpdateCarriesNewValuesIntoChildren) {
  addCompany(12, "acme");
  addCompany(13, "other");
  addPlant("acme", 1);
  addPlant("acme", 2);
  addPlant("other", 1);
  addLog("12", 1);
  addLog("13", 1);
  company.table.clear();
  cmpNombre.set(company.table.record(), "acme");
  // Makes acme the current record by fetching it by name, then changes both linked fields before
  // the update.
  ASSERT_EQ(company.fetch(0), kLevelBenign);
  cmpNombre.set(company.table.record(), "zeta");
  cmpCodigo.set(company.table.record(), 40);
  ASSERT_EQ(relCompany.update(), kLevelBenign);
  // Both acme plants follow the new name, and "other" sorts before "zeta" on the plant key.
  EXPECT_EQ(all(plant, plaEmpresa), (std::vector<std::string>{"other", "zeta", "zeta"}));
  // The short code 40 is carried into the log's text field, and company 13's log is untouched.
  EXPECT_EQ(all(log, logEmpresa), (std::vector<std::string>{"13", "40"}));
  EXPECT_EQ(cmpNombre.get(company.table.record()), "zeta      ");
  EXPECT_TRUE(sink->messages().empty());
}

TEST_F(RelationManagerTest, RestrictedDeleteIsRefusedWhileChildrenExist) {
  addCompany(12, "acme");
  addCompany(13, "empty");
  // The plant spelled "ACME" still counts as a reference to company "acme".
  addPlant("ACME", 1);  // keys compare without regard to case
  const struct {
    const char* name;
    int result;
  } cases[] = {{"acme", kLevelNotify}, {"empty", kLevelBenign}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink->clear();
    company.table.clear();
    cmpNombre.set(company.table.record(), c.name);
    ASSERT_EQ(company.fetch(0), kLevelBenign);
    // acme has a plant under a restrict rule, so the check returns kLevelNotify with message 33.
    // "empty" has no plants and passes.
    EXPECT_EQ(relCompany.checkDelete(), c.result);
    if (c.result != kLevelBenign) {
      ASSERT_EQ(sink->messages().size(), 1u);
      EXPECT_EQ(sink->messages()[0].id, 33);
      EXPECT_EQ(sink->messages()[0].text,
                "This record is referenced from the file PLANT. This record cannot be deleted "
                "while these references exist.");
    }
  }
}

}  // namespace
