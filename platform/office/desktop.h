#pragma once
// Handing a finished report or workbook to the user.
#include <string>

namespace office {

// The desktop entry of the program the desktop opens the file with (xdg-mime's
// default for its type), or "" when there is none, or when that program is
// LibreOffice without its user interface (the headless packages): it would only
// sit in the background with a lock file beside the document.
std::string ProgramForFile(const std::string& path);

// Opens the file in that program (the stand-in for a Word or Excel window left
// visible); false, with nothing started, when no program can show it.
bool ShowToUser(const std::string& path);

} // namespace office
