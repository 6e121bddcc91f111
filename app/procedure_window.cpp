/*
 * Runs the set-up and tear-down that every procedure window shares. init publishes the procedure
 * name and the thread's request, opens the relations listed in kOpened (and TAGING when asked),
 * marks the kMarkedForUse tables for work, and then opens the window. kill closes the same
 * relations only when init got as far as opening them, and tablesOpened_ is what links the two, so
 * a kill after a failed base init closes nothing. takeEvent hands each event to the focus classes
 * before the base manager sees it.
 */
#include "app/procedure_window.h"

#include "app/globals.h"
#include "app/windows.h"
#include "platform/classlib/error_class.h"
#include "platform/classlib/file_manager.h"
#include "tables/objects.h"

namespace app {

namespace {

// The tables a procedure window opens through their relation objects, in order; COMPLEJOS and
// FORMULAS bring their whole relation groups.
struct Opened {
  tables::TableId id;
  bool withRelated;
};
constexpr Opened kOpened[] = {{tables::TableId::COMPLEJOS, true},
                              {tables::TableId::FORMULAS, true},
                              {tables::TableId::OUTPUT, false},
                              {tables::TableId::PARAMETROS, false}};
constexpr tables::TableId kMarkedForUse[] = {
    tables::TableId::INGREDIENTES, tables::TableId::NUTRIENTES, tables::TableId::FOR_ING,
    tables::TableId::FOR_NUT,      tables::TableId::ING_NUT,    tables::TableId::EMPRESAS};

}  // namespace

ProcedureWindow::ProcedureWindow(ui::Window& window, std::string procedureName, bool openTaging,
                                 ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab,
                                 ui::ToolbarClass& toolbar)
    : WindowManager(window),
      procedureName_(std::move(procedureName)),
      openTaging_(openTaging),
      focus_(focus),
      enterByTab_(enterByTab),
      toolbar_(toolbar) {}

int ProcedureWindow::init() {
  GLOBALERRORS().setProcedureName(procedureName_);
  // The request is read from the thread's GLOBALREQUEST before the base init runs, and the global
  // is zeroed further down so the next window does not inherit it.
  request = GLOBALREQUEST;
  // A non-zero base result ends init here, before any table is opened, so tablesOpened_ stays
  // false and kill will close nothing.
  if (const int rc = WindowManager::init()) return rc;
  firstField = 1;
  vcrRequest = &VCRREQUEST;
  errors = &GLOBALERRORS();
  addItem(toolbar_);
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;

  for (const Opened& o : kOpened) {
    if (classlib::RelationManager* r = tables::relateOf(o.id)) {
      if (o.withRelated) r->setOpenRelated();
      r->open();
    }
  }
  if (openTaging_) {
    if (classlib::RelationManager* r = tables::relate::TAGING()) r->open();
  }
  for (tables::TableId id : kMarkedForUse) {
    if (classlib::FileManager* a = tables::accessOf(id)) a->useFile(classlib::kUseForWork);
  }
  tablesOpened_ = true;

  window().open();
  window().setAlerts();
  initFocus(focus_, enterByTab_);
  return 0;
}

int ProcedureWindow::takeEvent(int event) {
  focus_.takeEvent(event);
  // An event that Enter-by-Tab consumed stops here, and the base manager never sees it.
  if (enterByTab_.takeEvent(event)) return ui::kLevelNotify;
  return WindowManager::takeEvent(event);
}

int ProcedureWindow::kill() {
  if (const int rc = WindowManager::kill()) return rc;
  if (tablesOpened_) {
    for (const Opened& o : kOpened) {
      if (classlib::RelationManager* r = tables::relateOf(o.id)) r->close();
    }
    if (openTaging_) {
      if (classlib::RelationManager* r = tables::relate::TAGING()) r->close();
    }
    tablesOpened_ = false;
  }
  GLOBALERRORS().setProcedureName();
  return 0;
}

}  // namespace app
