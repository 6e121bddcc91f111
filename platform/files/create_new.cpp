#include "platform/files/create_new.h"

#include "platform/files/lock_file.h"
#include "platform/files/names.h"
#include "platform/files/replace.h"
#include "platform/files/status.h"
#include "platform/files/store.h"

namespace files {

void createIfMissing(TableFile& file) {
  if (file.isOpen()) {
    status::set(kAccessDenied);
    return;
  }
  const names::Resolved where = names::resolve(file.name());
  // Whatever is at the name already (a file, a link, anything) is for the open to judge.
  if (where.exists) {
    status::set(kNoError);
    return;
  }
  LockFile lock;
  if (int rc = lock.acquire(names::lockPath(where), Sharing::Exclusive); rc != kNoError) {
    if (rc != kFileSystemError) status::set(rc);
    return;
  }
  const std::string temp = names::tempPath(where);
  if (store::createEmpty(temp, file.layout()) != kNoError) {
    replace::discard(temp);
    return;
  }
  bool appeared = false;
  replace::commitNew(temp, where, appeared);
}

}  // namespace files
