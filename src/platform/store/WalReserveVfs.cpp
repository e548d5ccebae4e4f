/*
 * Wraps SQLite's default VFS: every call is passed on to the real VFS or the real file, and only
 * writes to a write-ahead journal do extra work first. Open builds one ReserveFile per file and
 * picks its method table, after which SQLite reaches Write, Truncate and the rest through that
 * table. Reserved is the state they share: Reserve and Write move it forward, Truncate forgets it.
 * Register fills in the VFS once, and WalReserveVfsName keeps the outcome.
 */
#include "platform/store/WalReserveVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

// Our file: the default VFS's file follows it in the same block.
struct ReserveFile {
    // Must stay the first member: SQLite only knows the sqlite3_file, and Self casts that pointer
    // back to the whole ReserveFile.
    sqlite3_file Base;
    // Points just past this struct into the block SQLite allocated, so it is never freed on its
    // own.
    sqlite3_file* Real;
    bool Journal;           // a write-ahead journal, grown in steps
    sqlite3_int64 Reserved; // bytes known to exist (written) in the file; -1 until asked
};

// Register stored the wrapped VFS in pAppData. Forwarded calls must pass that one, not ours, as
// their first argument.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
ReserveFile& Self(sqlite3_file* file) { return *reinterpret_cast<ReserveFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Self(file).Real; }

// Grows the journal with zeros to the step past `end`. Failing is not an error: the commit writes
// its own pages as it would have anyway, after the file is cut back to what it held.
void Reserve(ReserveFile& self, sqlite3_int64 end) {
    sqlite3_file* real = self.Real;
    // The size is asked for only when a journal write needs it. If that fails, nothing is reserved
    // and the caller's write still goes ahead.
    if (self.Reserved < 0 && real->pMethods->xFileSize(real, &self.Reserved) != SQLITE_OK) {
        self.Reserved = -1;
        return;
    }
    if (end <= self.Reserved) return;
    // Rounds up to a whole step of 524288 bytes: an end of 4152 gives 524288, an end of exactly
    // 524288 stays there, and 524289 gives 1048576.
    const sqlite3_int64 target = (end + WalReserveStep - 1) / WalReserveStep * WalReserveStep;
    // Static, so the 64 KB are neither on the stack nor cleared on each call. Growing an empty
    // journal by one step takes eight such writes.
    static const char zeros[64 * 1024] = {};
    const sqlite3_int64 before = self.Reserved;
    // Starts at the known end of the file, so bytes already in it are never overwritten with
    // zeros.
    for (sqlite3_int64 at = before; at < target;) {
        const int amount = static_cast<int>(std::min<sqlite3_int64>(sizeof zeros, target - at));
        if (real->pMethods->xWrite(real, zeros, amount, at) != SQLITE_OK) {
            real->pMethods->xTruncate(real, before);
            self.Reserved = -1; // ask the file again next time
            return;
        }
        at += amount;
    }
    self.Reserved = target;
}

// The methods are cleared whatever the real close returned, which marks the file as not open to
// SQLite.
int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    const int rc = real->pMethods->xClose(real);
    file->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    ReserveFile& self = Self(file);
    // Must come before the real write: the zeros cover the range about to be written and would
    // wipe the data if they came after it.
    if (self.Journal) Reserve(self, offset + amount);
    const int rc = self.Real->pMethods->xWrite(self.Real, data, amount, offset);
    // Files that are not journals stay at -1 and are skipped. A write inside the reserve changes
    // nothing: with 524288 reserved, one that ends at 8272 leaves 524288.
    if (rc == SQLITE_OK && self.Reserved >= 0) self.Reserved = std::max(self.Reserved, offset + amount);
    return rc;
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    ReserveFile& self = Self(file);
    const int rc = self.Real->pMethods->xTruncate(self.Real, size);
    // Forgotten even when the cut failed, so the next journal write asks for the real size. With
    // the old count kept, writes past the new end would be taken as already reserved.
    self.Reserved = -1;
    return rc;
}
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
// Reports the real size, so for a journal it includes the zeros reserved past the last commit.
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// This and the three other shared memory calls are reached only when the real file has version 2
// or later; MethodsOfVersion leaves them null otherwise.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The methods of our files, of the same version as the real file's (1 to 3).
constexpr sqlite3_io_methods MethodsOfVersion(int version) {
    // The entries must follow the member order of sqlite3_io_methods. A version 1 table of the
    // real file has no valid shared memory or fetch members, so ours must not offer to forward to
    // them.
    return {version,   Close,       Read,      Write,       Truncate,   Sync,     FileSize,
            Lock,      Unlock,      CheckReservedLock,      FileControl, SectorSize, DeviceCharacteristics,
            version >= 2 ? ShmMap : nullptr,   version >= 2 ? ShmLock : nullptr,
            version >= 2 ? ShmBarrier : nullptr, version >= 2 ? ShmUnmap : nullptr,
            version >= 3 ? Fetch : nullptr,    version >= 3 ? Unfetch : nullptr};
}
// Indexed by version minus one. Open files keep a pointer into this array, so it must outlive
// them.
constexpr sqlite3_io_methods Methods[3] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    ReserveFile& self = Self(file);
    self.Real = reinterpret_cast<sqlite3_file*>(&self + 1);
    self.Journal = (flags & SQLITE_OPEN_WAL) != 0;
    self.Reserved = -1;
    // Zeroed so that a real xOpen which fails before setting pMethods leaves a null that can be
    // tested below.
    std::memset(self.Real, 0, static_cast<std::size_t>(RealVfs(vfs)->szOsFile));
    const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, self.Real, flags, outFlags);
    const sqlite3_io_methods* real = self.Real->pMethods;
    // No methods means there is no real file to close. Ours is left without methods too, so SQLite
    // does not call Close on it, and success is never reported for it.
    if (!real) {
        file->pMethods = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    // Set even when rc is an error, because SQLite then still calls xClose and the real file gets
    // closed. The clamp sends a version 4 file to the version 3 table.
    file->pMethods = &Methods[std::clamp(real->iVersion, 1, 3) - 1];
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { RealVfs(vfs)->xDlError(RealVfs(vfs), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { RealVfs(vfs)->xDlClose(RealVfs(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return RealVfs(vfs)->xSleep(RealVfs(vfs), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return RealVfs(vfs)->xGetLastError ? RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    // Needs no null check, since Register refuses a default VFS without this method.
    return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

const char* Register() {
    static constexpr const char* name = "rampart-wal-reserve";
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real || real->iVersion < 2 || !real->xCurrentTimeInt64) return nullptr;
    // Static because SQLite keeps the pointer after registration; the name must live as long for
    // the same reason.
    static sqlite3_vfs vfs{};
    // Version 2 adds xCurrentTimeInt64. The system call members of version 3 are not filled in, so
    // a higher number must not be claimed.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per file: our struct, then the real file that Open places
    // right behind it.
    vfs.szOsFile = static_cast<int>(sizeof(ReserveFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = name;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? name : nullptr;
}

} // namespace

const char* WalReserveVfsName() {
    // Runs Register on the first call only. A failure is kept as well, so later calls return
    // nullptr without another try.
    static const char* const name = Register();
    return name;
}

} // namespace Engine
