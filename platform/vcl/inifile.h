#pragma once
// TIniFile: a Windows profile file. Sections and keys are case-blind, values are
// trimmed (and a pair of enclosing quotes dropped), a missing file, section or key
// gives the default (less its trailing blanks). Every call reads the file anew;
// a write rewrites the whole file through a temporary file and a rename, keeping
// every other line as it was, under an advisory lock so that programs writing at
// once never undo each other's writes. The lock is in the user's private runtime
// folder, named after the file; a write waits for it a bounded time and then
// fails. A file the atomic writer refuses (a link it does not follow, a
// read-only file) is refused before any lock is taken.
// Files in CP1252 and in UTF-8 (with or without a byte-order mark) both read; a
// write keeps the file's encoding, and a new file is CP1252 with CR+LF. A CP1252
// file whose bytes would come to read as UTF-8 is written as UTF-8 with a
// byte-order mark, so that its values still read as written. Only a regular file
// of at most 16 MB is read; anything else reads as missing and refuses writes.
#include <functional>
#include <string>

#include "platform/vcl/ansistring.h"
#include "platform/vcl/sysutils.h"

// A write that failed; the message names the file.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// For tests: sees every ReadString (file, section, key, whether the key was
// there, the value returned). Returns the previous observer.
using IniReadObserver = std::function<void(const std::string& file, const AnsiString& section,
                                           const AnsiString& key, bool found, const AnsiString& value)>;
IniReadObserver SetIniReadObserver(IniReadObserver observer);

// For tests: how long a write waits for another program's write to the same
// file (5 s unless set). Returns the previous wait.
int SetIniLockWaitMs(int ms);

class TIniFile {
public:
    // A native (UTF-8) path.
    explicit TIniFile(const std::string& fileName) : fileName_(fileName) {}
    explicit TIniFile(const char* fileName) : fileName_(fileName ? fileName : "") {}
    // A path held as CP1252 text, as the programs build them.
    explicit TIniFile(const AnsiString& fileName);

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                          const AnsiString& def) const;
    // Creates the file and the section when missing; raises EIniFileException,
    // leaving the file as it was.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};
