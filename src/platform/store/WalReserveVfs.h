#pragma once
// A SQLite VFS over the system's default one that grows a write-ahead journal (-wal) in steps of
// written zeros rather than by each commit's few pages.
//
// Why: every commit of the save ends in an fdatasync of the journal. When the commit made the file
// longer, that sync must also put the new size and blocks through the filesystem's own journal (on
// ext4 a commit shared with every other writer of the disk); when the commit only overwrote blocks
// already there, it writes just those. Zeros past the last commit are no valid frames, so SQLite's
// recovery stops before them: what a commit makes durable, and when, is unchanged.
//
// A step that cannot be written (disk full) is given up and cut back; the commit's own write then
// goes ahead as it would without this VFS. Every other file and call passes straight through.
#include <cstdint>

namespace Engine {

// How far ahead a journal is grown: the journal of a whole round of play fits one step.
inline constexpr std::int64_t WalReserveStep = 512 * 1024;

// Registers the VFS once (not as the default) and returns its name for sqlite3_open_v2; nullptr
// when it could not be registered, which opens with the default VFS.
const char* WalReserveVfsName();

} // namespace Engine
