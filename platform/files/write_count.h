#pragma once
// Counts the writes this program makes to each table file. Records read ahead of a file are
// read again only when that file was written since, so writing one file leaves the read-ahead
// of every other file alone.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace files {

using WriteCount = std::shared_ptr<std::atomic<std::uint64_t>>;

// The counter shared by every open of the file at `path` in this program. A file is known by
// its identity on disk, so two names of one file share a counter. Never null.
WriteCount writeCountOf(const std::string& path);

}  // namespace files
