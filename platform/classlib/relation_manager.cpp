/*
 * Carries out a table's relations. Open and close can walk the whole graph of linked relation
 * objects, and update and checkDelete apply the restrict, cascade or clear rule of each
 * parent-side entry to the matching child records. Entries come from the derived class's
 * deferedAddRelations, which ensureRelations runs lazily before any of these operations uses them.
 * Child lookups borrow the child's access object and position its file on the child key, seeded
 * with the parent's linking values; the child's record buffer is put back afterwards. init must
 * run before any call that reaches me_.
 */
#include "platform/classlib/relation_manager.h"

#include <algorithm>

namespace classlib {

// Only a pointer is kept, so the access object must stay alive for as long as this object uses it.
void RelationManager::init(FileManager& me, bool useLogout) {
  me_ = &me;
  useLogout_ = useLogout;
}

// relationsAdded_ is reset and me_ is nulled, so init must run again before any further use, and
// the relations would be added afresh.
void RelationManager::kill() {
  relations_.clear();
  relationsAdded_ = false;
  openRelated_ = false;
  me_ = nullptr;
}

// A child-side entry sets only the pointer. update and checkDelete skip it, but reachable still
// follows it back to the parent.
void RelationManager::addRelation(RelationManager& parent) {
  RelationEntry e;
  e.related = &parent;
  relations_.push_back(std::move(e));
}

void RelationManager::addRelation(RelationManager& child, int updateRule, int deleteRule,
                                  int childKey) {
  RelationEntry e;
  e.related = &child;
  e.parentSide = true;
  e.updateRule = updateRule;
  e.deleteRule = deleteRule;
  e.childKey = childKey;
  relations_.push_back(std::move(e));
}

void RelationManager::addRelationLink(FieldRef parentField, FieldRef childField) {
  // Links go to the entry added last and only when it is parent-side. A link added before any
  // parent-side addRelation, or after a child-side one, is dropped.
  if (relations_.empty() || !relations_.back().parentSide) return;
  relations_.back().links.emplace_back(parentField, childField);
}

void RelationManager::ensureRelations() {
  // adding_ stops a nested call made while deferedAddRelations runs from starting it again.
  // relationsAdded_ is set only once it has returned.
  if (relationsAdded_ || adding_) return;
  adding_ = true;
  deferedAddRelations();
  adding_ = false;
  relationsAdded_ = true;
}

std::vector<RelationManager*> RelationManager::reachable() {
  // seen is both the result and a breadth-first queue, and each object is asked for its relations
  // before it is scanned. For example, with A parent of B and B parent of C, it grows from [A] to
  // [A, B] to [A, B, C]. The back links from the child-side entries are already in seen, so cycles
  // end.
  std::vector<RelationManager*> seen{this};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    seen[i]->ensureRelations();
    for (const RelationEntry& e : seen[i]->relations_) {
      if (e.related && std::find(seen.begin(), seen.end(), e.related) == seen.end()) {
        seen.push_back(e.related);
      }
    }
  }
  return seen;
}

int RelationManager::open() {
  ensureRelations();
  // Without openRelated_ only this table is opened, and its own result is returned.
  if (!openRelated_) return me_->open();
  std::vector<RelationManager*> opened;
  for (RelationManager* r : reachable()) {
    const int result = r->me_->open();
    // If, say, the third of three tables fails, the first two are closed again and the third's
    // code is returned. The failed table is not closed, because it never opened.
    if (result != kLevelBenign) {
      // All or nothing, so a later CLOSE stays symmetric.
      for (RelationManager* o : opened) o->me_->close();
      return result;
    }
    opened.push_back(r);
  }
  return kLevelBenign;
}

int RelationManager::close() {
  ensureRelations();
  if (!openRelated_) return me_->close();
  // Each table's close result is ignored, and the call always reports kLevelBenign.
  for (RelationManager* r : reachable()) r->me_->close();
  return kLevelBenign;
}

bool RelationManager::hasChildren(const RelationEntry& entry, const files::RecordBytes& values) {
  FileManager& child = *entry.related->me_;
  // A child table that cannot be readied for work counts as having no children.
  if (child.useFile(kUseForWork) != kLevelBenign) return false;
  files::TableFile& f = *child.file();
  const files::RecordBytes saved = f.record();
  f.clear();
  // The child record is blanked and its linking fields take the parent's values. Reading next on
  // the child key then finds the first record at or after that key.
  for (const auto& [p, c] : entry.links) assignField(c, f.record(), p, values);
  f.setKey(entry.childKey);
  f.next();
  bool found = files::errorCode() == files::kNoError;
  for (const auto& [p, c] : entry.links) {
    // The record read must carry the same key values in every linking field. A record further
    // along the key, or a failed read, means there are no children.
    if (found && !sameKeyValue(c, f.record(), p, values)) found = false;
  }
  // The child's buffer is put back, so the caller's record in the child table is untouched.
  f.record() = saved;
  return found;
}

int RelationManager::changeChildren(const RelationEntry& entry, const files::RecordBytes& oldValues,
                                    const files::RecordBytes& newValues, bool clear) {
  FileManager& child = *entry.related->me_;
  int result = child.useFile(kUseForWork);
  if (result != kLevelBenign) return result;
  files::TableFile& f = *child.file();
  const files::RecordBytes saved = f.record();
  auto inRange = [&] {
    return std::all_of(entry.links.begin(), entry.links.end(), [&](const auto& link) {
      return sameKeyValue(link.second, f.record(), link.first, oldValues);
    });
  };
  // A child that already carries the new values (a change of letter case only keeps it in
  // the range) is passed over.
  auto done = [&] {
    return std::all_of(entry.links.begin(), entry.links.end(), [&](const auto& link) {
      // When clearing, no child counts as done, so every child still in the range is blanked.
      if (clear) return false;
      return sameValue(link.second, f.record(), link.first, newValues);
    });
  };
  if (useLogout_) f.stream();
  bool more = true;
  // A child that cannot take the new values would otherwise be found again and again.
  for (std::int64_t rounds = f.records() + 1; more && result == kLevelBenign && rounds > 0;
       --rounds) {
    // Each changed child leaves the range (or becomes done), so every round starts afresh.
    f.clear();
    for (const auto& [p, c] : entry.links) assignField(c, f.record(), p, oldValues);
    f.setKey(entry.childKey);
    more = false;
    while (true) {
      const int r = child.next();
      if (r != kLevelBenign) {
        // A not-available notice ends the walk without being taken as the result. Any other
        // non-benign level becomes the result and stops the rounds.
        if (r != kLevelNotify || files::errorCode() != files::kRecordNotAvailable) result = r;
        break;
      }
      // The first record outside the old linking values ends the round, because the key keeps a
      // child's records together.
      if (!inRange()) break;
      if (done()) continue;
      for (const auto& [p, c] : entry.links) {
        if (clear) {
          c.clear(f.record());
        } else {
          assignField(c, f.record(), p, newValues);
        }
      }
      // After one child is updated the round ends, and more asks for another pass from the top.
      result = child.update();
      more = true;
      break;
    }
  }
  if (useLogout_) f.flush();
  f.record() = saved;
  return result;
}

int RelationManager::update() {
  ensureRelations();
  FileManager& m = *me_;
  int result = m.useFile(kUseForWork);
  if (result != kLevelBenign) return result;
  // With no stored record, changed is false for every entry, so neither the restrict check nor the
  // cascade runs and this is a plain update.
  const std::optional<files::RecordBytes> old = m.lastStored();
  const files::RecordBytes now = m.buffer();
  auto changed = [&](const RelationEntry& e) {
    return old && std::any_of(e.links.begin(), e.links.end(), [&](const auto& link) {
             // Only the parent side of each link is compared, old record against new buffer.
             return !sameValue(link.first, *old, link.first, now);
           });
  };
  for (const RelationEntry& e : relations_) {
    // Restrict rules are checked before anything is written, so a refusal leaves both tables
    // unchanged.
    if (!e.parentSide || e.updateRule != kRuleRestrict || !changed(e)) continue;
    if (hasChildren(e, *old)) {
      // The message names the child table's file.
      m.errors().setFile(e.related->me_->fileNameValue);
      return m.errors().throwMessage(msg::kRestrictUpdate);
    }
  }
  result = m.update();
  if (result != kLevelBenign) return result;
  // Cascade and clear run only after the parent's write has succeeded, and they use the old values
  // to find the children.
  for (const RelationEntry& e : relations_) {
    if (!e.parentSide || !changed(e)) continue;
    if (e.updateRule != kRuleCascade && e.updateRule != kRuleClear) continue;
    result = changeChildren(e, *old, now, e.updateRule == kRuleClear);
    // The first failing relation stops the rest. The parent record stays written and that
    // failure's code is returned.
    if (result != kLevelBenign) break;
  }
  // The buffer is set back to the record as written, whatever the child work did in between.
  m.buffer() = now;
  return result;
}

// This only checks the delete rules. It neither deletes nor cascades, so the caller deletes
// afterwards when it gets 0.
int RelationManager::checkDelete() {
  ensureRelations();
  FileManager& m = *me_;
  const int result = m.useFile(kUseForWork);
  if (result != kLevelBenign) return result;
  const files::RecordBytes values = m.buffer();
  for (const RelationEntry& e : relations_) {
    if (!e.parentSide || e.deleteRule != kRuleRestrict) continue;
    if (hasChildren(e, values)) {
      m.errors().setFile(e.related->me_->fileNameValue);
      return m.errors().throwMessage(msg::kRestrictDelete);
    }
  }
  return kLevelBenign;
}

}  // namespace classlib
