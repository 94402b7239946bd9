/*
 * Each open file is a File record: SQLite sees its first member, and the file of the wrapped VFS
 * lies right behind it. xOpen fills the record and attaches the table from methods(), through
 * which SQLite then calls the functions here; a few of them look at the fault in current() before
 * they forward. The VFS functions forward to realVfs(), which install() has to set before it
 * registers the wrapper. A connection opened before the first SqliteFaults stays on its old VFS
 * and sees no faults. All SqliteFaults objects share one fault, so the last set() wins and any
 * destructor clears it.
 */
#pragma once

// What a hostile world does to SQLite files, on demand: a full disk, failing
// reads, a folder where no new file can be made. A thin VFS wraps SQLite's own
// and becomes the default the first time `SqliteFaults` is made; with no fault
// set it passes every call through unchanged. Header-only, like Fuzz.h, so the
// platform test folders can use it.
//
//   pbtest::SqliteFaults faults;           // all off
//   faults.set(pbtest::Fault::FullDisk);   // every write answers SQLITE_FULL
//   ...                                    // the destructor turns it off again

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace pbtest {

// One fault is in force at a time; two cannot be combined. FullDisk acts in xWrite alone, so
// truncating, syncing and the shared-memory index still reach the real file under it.
enum class Fault {
    None,
    FullDisk,        // writes fail with SQLITE_FULL
    ReadError,       // reads of database files fail with SQLITE_IOERR_READ
    NoNewFiles,      // a read-only folder: logs and the shared-memory index cannot be made
    FullDiskAtOpen,  // the shared-memory index of a log cannot grow (a full disk at start-up)
};

namespace sqlitefaults {

// A static inside an inline function is one object for the whole program, however many sources
// include this header. It is atomic so that one thread can change the fault while another is
// inside SQLite.
inline std::atomic<Fault>& current() {
    static std::atomic<Fault> fault{Fault::None};
    return fault;
}

// SQLite treats the block as a plain sqlite3_file, so `base` must stay the first member or the
// casts break. `real` points into the same block, which SQLite owns; nothing here frees it.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    // Kept from the open call, so that xRead can tell which kind of file it serves.
    int flags;
};

// Null until install() runs. The reference lets install() assign the pointer; the VFS itself
// belongs to SQLite.
inline sqlite3_vfs*& realVfs() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
}

inline sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
inline int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // A page may come from the database or from its log, so both fail. Journals and temporary
    // files carry other flags and stay readable.
    if (current() == Fault::ReadError &&
        (reinterpret_cast<File*>(f)->flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)))
        return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
inline int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // The flags are not consulted: database, log, journal and temporary files all fail, before a
    // byte reaches the disk.
    if (current() == Fault::FullDisk) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
inline int xSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
inline int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
inline int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // Both faults refuse whatever `extend` says, so mapping an index that already exists fails
    // too.
    if (current() == Fault::NoNewFiles) return SQLITE_CANTOPEN;
    if (current() == Fault::FullDiskAtOpen) return SQLITE_FULL;
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
inline int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    // No memory-mapped pages, so every read goes through xRead.
    (void)f, (void)off, (void)n;
    *out = nullptr;
    // A null page with SQLITE_OK is no error: SQLite falls back to an ordinary read.
    return SQLITE_OK;
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    (void)f, (void)off, (void)p;
    return SQLITE_OK;
}

inline const sqlite3_io_methods* methods() {
    // Version 3 is what makes SQLite look at the last two entries, xFetch and xUnfetch. The order
    // must follow the struct in sqlite3.h.
    static const sqlite3_io_methods m = {3,
                                         xClose,
                                         xRead,
                                         xWrite,
                                         xTruncate,
                                         xSync,
                                         xFileSize,
                                         xLock,
                                         xUnlock,
                                         xCheckReservedLock,
                                         xFileControl,
                                         xSectorSize,
                                         xDeviceCharacteristics,
                                         xShmMap,
                                         xShmLock,
                                         xShmBarrier,
                                         xShmUnmap,
                                         xFetch,
                                         xUnfetch};
    return &m;
}

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // Cleared before any return: SQLite calls xClose after a failed open if this is set.
    file->base.pMethods = nullptr;
    // The real file begins in the extra room that install() asks for through szOsFile. With 8-byte
    // pointers File takes 24 bytes, so it starts 24 bytes in.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->flags = flags;
    // A log or journal that is already there still opens, as in a real read-only folder. A new
    // main database file is not held back.
    if (current() == Fault::NoNewFiles && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
        int exists = 0;
        realVfs()->xAccess(realVfs(), name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return SQLITE_CANTOPEN;
    }
    int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
    // A real open can fail and still need closing. Copying whether pMethods was set keeps open and
    // close paired.
    if (file->real->pMethods) file->base.pMethods = methods();
    return rc;
}

inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs()->xDelete(realVfs(), name, syncDir);
}
inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
inline int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
inline void* xDlOpen(sqlite3_vfs*, const char* name) {
    return realVfs()->xDlOpen(realVfs(), name);
}
inline void xDlError(sqlite3_vfs*, int n, char* out) {
    realVfs()->xDlError(realVfs(), n, out);
}
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return realVfs()->xDlSym(realVfs(), h, sym);
}
inline void xDlClose(sqlite3_vfs*, void* h) {
    realVfs()->xDlClose(realVfs(), h);
}
inline int xRandomness(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xRandomness(realVfs(), n, out);
}
inline int xSleep(sqlite3_vfs*, int us) {
    return realVfs()->xSleep(realVfs(), us);
}
inline int xCurrentTime(sqlite3_vfs*, double* t) {
    return realVfs()->xCurrentTime(realVfs(), t);
}
inline int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xGetLastError(realVfs(), n, out);
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return realVfs()->xCurrentTimeInt64(realVfs(), t);
}

inline void install() {
    // The initialiser runs once per process, even when threads race. The wrapper is never
    // unregistered; it goes on forwarding between tests.
    static bool done = [] {
        // Must come before the registration. Afterwards the default would be this wrapper, and
        // forwarding would call itself without end.
        realVfs() = sqlite3_vfs_find(nullptr);
        // Static because SQLite keeps the pointer rather than a copy.
        static sqlite3_vfs vfs;
        std::memset(&vfs, 0, sizeof vfs);
        // Version 2 takes in xCurrentTimeInt64; the members of version 3 stay zero.
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs()->szOsFile;
        vfs.mxPathname = realVfs()->mxPathname;
        vfs.zName = "parabus-faults";
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes it the default, so opens that name no VFS come through here.
        return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    }();
    (void)done;
}

}  // namespace sqlitefaults

class SqliteFaults {
  public:
    SqliteFaults() { sqlitefaults::install(); }
    ~SqliteFaults() { set(Fault::None); }
    // A copy's destructor would clear the fault while the original still needs it.
    SqliteFaults(const SqliteFaults&) = delete;
    SqliteFaults& operator=(const SqliteFaults&) = delete;
    void set(Fault f) { sqlitefaults::current() = f; }
};

}  // namespace pbtest
