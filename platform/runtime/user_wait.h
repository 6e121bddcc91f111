#pragma once
// Whatever must not be held while the program waits on the user (a message, a question, the
// Stop box). The layers that hold such things register a release here; the waits call it, so
// no caller has to remember to.
namespace runtime {

using Release = void (*)();

// Adds a release, called before every wait from then on; registering one twice is harmless.
void onUserWait(Release release);
// Calls every registered release; the waits call it first.
void beforeUserWait();

}  // namespace runtime
