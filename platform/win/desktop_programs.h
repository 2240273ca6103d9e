#pragma once
// What the desktop would show a file or a web address with: xdg-mime's defaults
// and the browsers xdg-open falls back on.
#include <string>

// The MIME type xdg-mime gives the file, or "".
std::string DesktopFileType(const std::string& path);
// The desktop entry (its file) of the default program for a MIME type
// ("x-scheme-handler/https" for web addresses), or "" when none is set or its
// entry is not there.
std::string DesktopDefaultEntry(const std::string& mimeType);
// The Exec line of a desktop entry, or "".
std::string DesktopEntryExec(const std::string& entry);
// What would show the address or file in a window: the default program of its
// type, else a program of the BROWSER variable, else one of the graphical
// browsers xdg-open tries; "" when there is none. A browser for the terminal
// shows nothing to a program with windows.
std::string DesktopViewerFor(const std::string& target);
