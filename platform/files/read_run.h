#pragma once
// A run of reads: inside one, each open file keeps a single read transaction across its reads
// instead of taking and dropping the engine's locks for every GET and NEXT. The transaction is
// short-lived by construction: a write statement of this thread ends every held one first, and a
// read that finds its transaction older than the slice ends it and begins a new one, so another
// program waiting to write gets the file within a slice plus its busy wait. Reads inside a slice
// see the file as it was when the slice began. Without a run, every read is a transaction of its
// own, as before.
#include <chrono>

namespace files {

// Opens a run on the calling thread for its lifetime; runs nest (and copies count as one more),
// and the outermost one's end ends every transaction the thread holds. Never keep one open while
// the program waits on the user: call releaseHeld() first.
class ReadRun {
 public:
  ReadRun();
  ~ReadRun();
  ReadRun(const ReadRun&);
  ReadRun& operator=(const ReadRun&) { return *this; }

  // Whether the calling thread is inside a run.
  static bool active();
  // Ends the calling thread's held read transactions now; the run goes on with new ones.
  static void releaseHeld();
};

// How long a read transaction of a run lives before a read ends it (20 ms by default).
void setReadRunSlice(std::chrono::milliseconds slice);
std::chrono::milliseconds readRunSlice();

namespace readrun {

// What the driver registers while one of its opens holds a read transaction.
class Holder {
 public:
  virtual void endRead() = 0;

 protected:
  ~Holder() = default;
};

// A holder is registered for the thread that began its transaction; endRead() drops it again.
void hold(Holder* h);
void drop(Holder* h);

}  // namespace readrun

}  // namespace files
