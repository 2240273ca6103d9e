#pragma once
// What the Windows API gave the programs besides windows: ticks and sleep, the
// program's own folder, file copy, delete and rename, starting a program, opening
// a web address or a help file with the desktop, and the file version.
// Paths are native (UTF-8) strings, never AnsiString.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/ansistring.h"

// Milliseconds on a monotonic clock, wrapping at 2^32 as the platform's tick
// count does: compare ticks by unsigned difference.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();
// Blocks the calling thread, as the platform's Sleep did.
void Sleep(unsigned ms);

// The running program's file and its folder; the folder ends in '/'.
std::string ProgramFile();
std::string ProgramFolder();

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);
// Copies through a temporary file beside the target (made with the source's
// mode before any byte is in it, flushed to disk before it is put in place), so
// that a failed copy leaves no half file; with failIfExists an existing target
// is left alone and the copy fails. False on any failure.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
// False when the file is not there or cannot be removed; never removes a folder.
bool DeleteFile(const std::string& path);
// Replaces the target at once when it exists (a rename within one file system).
bool RenameFile(const std::string& from, const std::string& to);

// Starts a program without a shell, detached, with its own folder as working
// folder. A Windows-style name is taken as the suite writes it: backslashes
// separate, a final ".exe" is dropped, and a relative name is relative to the
// running program's folder (not to the current folder). False when it could not
// be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments = {});
// The native path StartProgram would run for a name.
std::string ProgramPath(const std::string& program);

// Opens a web address with the desktop's default program. Only http and https
// addresses with a host are opened; anything else is refused with false, as is
// an address no installed program can show.
bool OpenURL(const AnsiString& url);
// Whether OpenURL takes the address (http or https with a host).
bool IsWebAddress(const AnsiString& url);
// Opens a help document with the desktop; false when it does not exist or no
// installed program can show it.
bool OpenHelpFile(const std::string& path);

// The desktop's opener (xdg-open by default) takes one address or absolute path.
// Tests replace it; the previous opener is returned.
using DesktopOpener = std::function<bool(const std::string& target)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// The suite's file version, "2.0.3.0", compiled in.
AnsiString FileVersionText();
// The version text a program file carries: the suite's version for the running
// program's own file, empty for any other file (nothing else carries one).
AnsiString FileVersionText(const std::string& file);
